// The progress exchange with the player's JSON IPC: the request sent on each
// poll and the reading of the answer lines. Pure: no I/O.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/command_table.h"

namespace ondeo::mpv {

// Four property requests, one per line, sent in one write (247 bytes).
inline constexpr std::string_view kProgressRequest =
    "{\"command\":[\"get_property\",\"time-pos\"],\"request_id\":1}\n"
    "{\"command\":[\"get_property\",\"duration\"],\"request_id\":2}\n"
    "{\"command\":[\"get_property\",\"current-tracks/audio/lang\"],\"request_id\":3}\n"
    "{\"command\":[\"get_property\",\"current-tracks/sub\"],\"request_id\":4}\n";

struct ProgressReport {
  double time = 0;
  double duration = 0;                   // 0 when the player reports none
  std::optional<std::string> audio;      // language of the audio track
  std::optional<std::string> subtitles;  // language of a non-forced subtitle track
};

// Collects the answers of one poll, line by line.
class ProgressPoll {
 public:
  enum class Step {
    KeepReading,  // more answers are expected
    Complete,     // all four answers are in
    Garbled,      // a line is not JSON: the poll is worthless
  };

  // `line` comes without its line feed (and without a carriage return before it).
  Step take_line(std::string_view line);

  // What the poll tells, or nothing when no usable time came back
  // (no time, a non-finite value, or a negative duration).
  std::optional<ProgressReport> report() const;

 private:
  std::optional<double> time_;
  std::optional<double> duration_;
  std::optional<std::string> audio_;
  std::optional<std::string> subtitles_;
  int answers_ = 0;
};

// The "mpv-progress" payload.
Json progress_payload(const std::string& playback_id, const ProgressReport& report);

}  // namespace ondeo::mpv
