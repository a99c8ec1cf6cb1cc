/*
 * Checks ProgressPoll, which reads the player's IPC answers to the four property requests in
 * kProgressRequest and builds a ProgressReport. It also checks progress_payload, which turns a
 * report into the event payload. take_line is fed one line at a time and returns KeepReading until
 * all four answers have arrived (Complete) or a line is not JSON (Garbled). report() can be read
 * after any step, and answers are matched by request_id, so order does not matter and other lines
 * are skipped.
 */
#include "mpv/progress_parser.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ondeo::mpv {
namespace {

using Step = ProgressPoll::Step;

TEST(ProgressRequest, FourLinesOfJsonIn247Bytes) {
  // The requests are one get_property per line with request_id 1 to 4 in the property order below,
  // and the byte count pins their exact text.
  EXPECT_EQ(kProgressRequest.size(), 247u);
  std::istringstream lines{std::string(kProgressRequest)};
  std::string line;
  const char* properties[] = {"time-pos", "duration", "current-tracks/audio/lang",
                              "current-tracks/sub"};
  for (int id = 1; id <= 4; ++id) {
    ASSERT_TRUE(std::getline(lines, line));
    Json request = Json::parse(line);
    EXPECT_EQ(request["request_id"], id);
    EXPECT_EQ(request["command"], Json({"get_property", properties[id - 1]}));
  }
  // There is no fifth line.
  EXPECT_FALSE(std::getline(lines, line));
}

const char* kTime = R"({"data":12.5,"request_id":1,"error":"success"})";
const char* kDuration = R"({"data":3600,"request_id":2,"error":"success"})";
const char* kAudio = R"({"data":"fra","request_id":3,"error":"success"})";
const char* kSub =
    R"({"data":{"id":2,"lang":"eng","forced":false},"request_id":4,"error":"success"})";

struct Outcome {
  Step last_step;
  std::optional<ProgressReport> report;
};

// Feeds lines until take_line leaves KeepReading, so lines after Complete or Garbled are never
// given. The report is read whichever step ended the run.
Outcome run(const std::vector<std::string>& lines) {
  ProgressPoll poll;
  Step step = Step::KeepReading;
  for (const auto& line : lines) {
    step = poll.take_line(line);
    if (step != Step::KeepReading) break;
  }
  return {step, poll.report()};
}

// A report needs a numeric, finite time: a missing or text time gives none even when Complete, and
// a number outside double range makes the line Garbled. A missing duration reads as 0, while a
// negative one rejects the report. Audio and subtitles become null when absent or not text, and
// subtitles also when the track is forced.
TEST(ProgressPoll, Answers) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    Step step;
    std::optional<ProgressReport> report;
  } cases[] = {
      {"all four",
       {kTime, kDuration, kAudio, kSub},
       Step::Complete,
       ProgressReport{12.5, 3600, "fra", "eng"}},
      {"answers in any order",
       {kSub, kAudio, kDuration, kTime},
       Step::Complete,
       ProgressReport{12.5, 3600, "fra", "eng"}},
      {"event lines between answers are skipped",
       {R"({"event":"playback-restart"})", kTime, R"({"event":"audio-reconfig"})", kDuration,
        R"({"request_id":9,"data":1})", R"({"data":5})", "[1,2]", "42", kAudio, kSub},
       Step::Complete,
       ProgressReport{12.5, 3600, "fra", "eng"}},
      {"forced subtitle track counts as none",
       {kTime, kDuration, kAudio,
        R"({"data":{"lang":"fre","forced":true},"request_id":4,"error":"success"})"},
       Step::Complete,
       ProgressReport{12.5, 3600, "fra", std::nullopt}},
      {"no subtitle track",
       {kTime, kDuration, kAudio, R"({"request_id":4,"error":"property unavailable"})"},
       Step::Complete,
       ProgressReport{12.5, 3600, "fra", std::nullopt}},
      {"subtitle track without language",
       {kTime, kDuration, kAudio, R"({"data":{"id":1,"forced":false},"request_id":4})"},
       Step::Complete,
       ProgressReport{12.5, 3600, "fra", std::nullopt}},
      {"live stream without duration",
       {kTime, R"({"request_id":2,"error":"property unavailable"})", kAudio, kSub},
       Step::Complete,
       ProgressReport{12.5, 0, "fra", "eng"}},
      {"audio language not text",
       {kTime, kDuration, R"({"data":7,"request_id":3})", kSub},
       Step::Complete,
       ProgressReport{12.5, 3600, std::nullopt, "eng"}},
      {"integer time",
       {R"({"data":42,"request_id":1})", kDuration, kAudio, kSub},
       Step::Complete,
       ProgressReport{42, 3600, "fra", "eng"}},
      {"time not yet known: no report",
       {R"({"request_id":1,"error":"property unavailable"})", kDuration, kAudio, kSub},
       Step::Complete,
       std::nullopt},
      {"time as text: no report",
       {R"({"data":"12","request_id":1})", kDuration, kAudio, kSub},
       Step::Complete,
       std::nullopt},
      {"negative duration: no report",
       {kTime, R"({"data":-1,"request_id":2})", kAudio, kSub},
       Step::Complete,
       std::nullopt},
      {"time too large to be finite: no report",
       {R"({"data":1e400,"request_id":1})", kDuration, kAudio, kSub},
       Step::Garbled,
       std::nullopt},
      {"request id that is not an unsigned integer is another line",
       {R"({"data":1,"request_id":1.0})", R"({"data":1,"request_id":-1})",
        R"({"data":1,"request_id":"1"})", kTime, kDuration, kAudio, kSub},
       Step::Complete,
       ProgressReport{12.5, 3600, "fra", "eng"}},
      {"garbled line discards the poll",
       {kTime, kDuration, "{\"data\":", kAudio, kSub},
       Step::Garbled,
       std::nullopt},
      {"empty line is not JSON", {kTime, "", kDuration, kAudio, kSub}, Step::Garbled, std::nullopt},
      {"stream ends early with a time",
       {kTime, kAudio},
       Step::KeepReading,
       ProgressReport{12.5, 0, "fra", std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome outcome = run(c.lines);
    EXPECT_EQ(outcome.last_step, c.step);
    if (c.step == Step::Garbled) continue;  // the caller drops the poll
    ASSERT_EQ(outcome.report.has_value(), c.report.has_value());
    if (!c.report) continue;
    EXPECT_EQ(outcome.report->time, c.report->time);
    EXPECT_EQ(outcome.report->duration, c.report->duration);
    EXPECT_EQ(outcome.report->audio, c.report->audio);
    EXPECT_EQ(outcome.report->subtitles, c.report->subtitles);
  }
}

TEST(ProgressPoll, Payload) {
  // Missing subtitles serialize as JSON null, and the id goes under playbackId.
  Json payload = progress_payload("p1", ProgressReport{12.5, 0, "fra", std::nullopt});
  EXPECT_EQ(payload, Json::parse(R"({"playbackId":"p1","time":12.5,"duration":0,
                                     "audio":"fra","subtitles":null})"));
}

}  // namespace
}  // namespace ondeo::mpv
