/*
 * Tests check_arguments against a schema shaped like a playback command, using a table of argument
 * texts. Each text is paired with the exact error it must produce, or with null when it must be
 * accepted. The schema mixes required, nullable and optional keys of string, number, unsigned
 * integer, boolean and string-list types, so each refusal message is reached at least once. A
 * second test shows that a command declaring no arguments takes null or any object.
 */
#include "lib/arg_schema.h"

#include <gtest/gtest.h>

namespace ondeo {
namespace {

// As the cases below show, url and subtitlesIfForeign must be present and non-null, resumeAt and
// cacheSecs must be present but may be null, and urls may be left out or be null.
Command play_like() {
  return {"play_with_mpv",
          {{"url", ArgType::String},
           {"resumeAt", ArgType::Number, true, true},
           {"cacheSecs", ArgType::UnsignedInt, true, true},
           {"subtitlesIfForeign", ArgType::Bool},
           {"urls", ArgType::StringList, false}},
          nullptr};
}

struct Case {
  const char* args;
  const char* error;  // null: accepted
};

TEST(ArgSchema, AcceptsOrRefusesEachCase) {
  // Unknown keys such as "extra" are ignored. cacheSecs accepts 0 but refuses -1 and 1.5. A null
  // url is refused because url is not nullable. A non-object is refused outright, while a null
  // argument value is reported as a missing url.
  const Case cases[] = {
      {R"({"url":"http://a","resumeAt":null,"cacheSecs":null,"subtitlesIfForeign":true})", nullptr},
      {R"({"url":"http://a","resumeAt":12.5,"cacheSecs":30,"subtitlesIfForeign":false,"extra":1})",
       nullptr},
      {R"({"url":"u","resumeAt":1,"cacheSecs":0,"subtitlesIfForeign":true,"urls":["a","b"]})",
       nullptr},
      {R"({"url":"u","resumeAt":1,"cacheSecs":0,"subtitlesIfForeign":true,"urls":null})", nullptr},
      {R"({"resumeAt":null,"cacheSecs":null,"subtitlesIfForeign":true})",
       "command play_with_mpv missing required key url"},
      {R"({"url":"u","cacheSecs":null,"subtitlesIfForeign":true})",
       "command play_with_mpv missing required key resumeAt"},
      {R"({"url":5,"resumeAt":null,"cacheSecs":null,"subtitlesIfForeign":true})",
       "invalid type for key url of command play_with_mpv: expected a string"},
      {R"({"url":null,"resumeAt":null,"cacheSecs":null,"subtitlesIfForeign":true})",
       "invalid type for key url of command play_with_mpv: expected a string"},
      {R"({"url":"u","resumeAt":null,"cacheSecs":-1,"subtitlesIfForeign":true})",
       "invalid type for key cacheSecs of command play_with_mpv: expected an unsigned integer or "
       "null"},
      {R"({"url":"u","resumeAt":null,"cacheSecs":1.5,"subtitlesIfForeign":true})",
       "invalid type for key cacheSecs of command play_with_mpv: expected an unsigned integer or "
       "null"},
      {R"({"url":"u","resumeAt":"1","cacheSecs":null,"subtitlesIfForeign":true})",
       "invalid type for key resumeAt of command play_with_mpv: expected a number or null"},
      {R"({"url":"u","resumeAt":null,"cacheSecs":null,"subtitlesIfForeign":1})",
       "invalid type for key subtitlesIfForeign of command play_with_mpv: expected a boolean"},
      {R"({"url":"u","resumeAt":null,"cacheSecs":null,"subtitlesIfForeign":true,"urls":["a",2]})",
       "invalid type for key urls of command play_with_mpv: expected a list of strings"},
      {R"(["u"])", "command play_with_mpv expects an object of arguments"},
      {"null", "command play_with_mpv missing required key url"},
  };
  const Command command = play_like();
  for (const auto& c : cases) {
    // problem is empty on acceptance and holds the error text otherwise.
    auto problem = check_arguments(command, Json::parse(c.args));
    if (c.error)
      EXPECT_EQ(problem.value_or("accepted"), c.error) << c.args;
    else
      EXPECT_FALSE(problem.has_value()) << c.args << ": " << *problem;
  }
}

// With an empty argument list, neither null nor an object with unknown keys produces a problem.
TEST(ArgSchema, CommandWithoutArgumentsTakesNullOrAnyObject) {
  const Command none{"stop_mpv", {}, nullptr};
  EXPECT_FALSE(check_arguments(none, Json()).has_value());
  EXPECT_FALSE(check_arguments(none, Json::parse(R"({"ignored":true})")).has_value());
}

}  // namespace
}  // namespace ondeo
