/*
 * Collects the player's answer lines for one progress poll. take_line parses each line and keeps
 * only answers whose request_id is 1 to 4, the ids sent in kProgressRequest. It stores each answer
 * in its slot and counts it, and after four counted answers it reports Complete. report then
 * checks the collected values, and progress_payload turns a report into the event's JSON.
 */
#include "progress_parser.h"

#include <cmath>

namespace ondeo::mpv {
namespace {

constexpr int kAnswersPerPoll = 4;

std::optional<std::string> text_member(const Json& object, const char* name) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A forced-only track is not what the viewer reads as "subtitles on".
std::optional<std::string> subtitle_language(const Json& track) {
  if (track.is_object()) {
    auto forced = track.find("forced");
    // A forced-only track reads as no subtitles at all, even though it has a language.
    if (forced != track.end() && *forced == true) return std::nullopt;
  }
  // A track that is not an object, such as null when no subtitle track is selected, also yields
  // nothing.
  return text_member(track, "lang");
}

}  // namespace

ProgressPoll::Step ProgressPoll::take_line(std::string_view line) {
  // With exceptions off, a line that is not JSON comes back as a discarded value instead of
  // throwing.
  Json answer = Json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (answer.is_discarded()) return Step::Garbled;
  // Lines with no request_id, or an id outside 1 to 4, are skipped and do not count toward the
  // four answers.
  if (!answer.is_object()) return Step::KeepReading;
  auto id = answer.find("request_id");
  if (id == answer.end() || !id->is_number_unsigned()) return Step::KeepReading;
  auto request = id->get<std::uint64_t>();
  if (request < 1 || request > 4) return Step::KeepReading;

  ++answers_;
  auto found = answer.find("data");
  // A missing "data" becomes null. Slots 1 and 2 then stay unset, while slots 3 and 4 are cleared.
  const Json data = found == answer.end() ? Json() : *found;
  switch (request) {
    case 1:
      if (data.is_number()) time_ = data.get<double>();
      break;
    case 2:
      if (data.is_number()) duration_ = data.get<double>();
      break;
    case 3:
      audio_ = data.is_string() ? std::optional(data.get<std::string>()) : std::nullopt;
      break;
    case 4:
      subtitles_ = subtitle_language(data);
      break;
  }
  return answers_ >= kAnswersPerPoll ? Step::Complete : Step::KeepReading;
}

std::optional<ProgressReport> ProgressPoll::report() const {
  if (!time_) return std::nullopt;
  // A missing duration counts as 0. So time 12.5 with no duration gives the report {12.5, 0}, but
  // a NaN time gives nothing.
  double duration = duration_.value_or(0);
  if (!std::isfinite(*time_) || !std::isfinite(duration) || duration < 0) return std::nullopt;
  return ProgressReport{*time_, duration, audio_, subtitles_};
}

Json progress_payload(const std::string& playback_id, const ProgressReport& report) {
  auto optional_text = [](const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
  };
  return Json{{"playbackId", playback_id},
              {"time", report.time},
              {"duration", report.duration},
              {"audio", optional_text(report.audio)},
              {"subtitles", optional_text(report.subtitles)}};
}

}  // namespace ondeo::mpv
