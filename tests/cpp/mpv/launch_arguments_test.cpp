/*
 * Checks how mpv_arguments turns a PlayRequest, the player's subtitle features and the support
 * files written so far into mpv's command line. The list has a fixed head ending in
 * --msg-level=all=no, then optional start, audio and subtitle options, then the input
 * configuration, the IPC socket and --idle=once. variable_options cuts out the middle part, so
 * each test compares only what it varies. start_option and wants_subtitle_script are checked
 * against the same list they must agree with.
 */
#include "mpv/launch_arguments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ondeo::mpv {
namespace {

using Args = std::vector<std::string>;

// Every support file is present here; tests reset single members to see which option disappears.
const LaunchFiles kAllFiles{"/cache/ondeo-subtitles.lua", "/cache/mpv-input.conf",
                            "/tmp/ondeo-mpv-1000/ondeo-mpv-p1.sock"};

// kCurrent has both subtitle features, kMpv035 only matching_audio and kMpv034 neither;
// SubtitleOptions shows which option each feature adds.
constexpr PlayerFeatures kCurrent{.matching_audio = true, .subs_fallback = true};
constexpr PlayerFeatures kMpv035{.matching_audio = true, .subs_fallback = false};
constexpr PlayerFeatures kMpv034{.matching_audio = false, .subs_fallback = false};

// Only the address and playback id are set, and the other fields keep their defaults, which
// StartPosition shows add no variable options.
PlayRequest request() { return PlayRequest{.url = "http://h/s.ts", .playback_id = "p1"}; }

// The options between the fixed head and the input options: start, audio and
// subtitles, in order.
Args variable_options(const Args& args) {
  // Precondition: the head must contain --msg-level=all=no, because the slice starts one past it.
  auto first = std::find(args.begin(), args.end(), "--msg-level=all=no");
  // Stops at whichever input option comes first, so the slice still ends correctly when
  // --input-conf is absent and --input-ipc-server follows the subtitle options.
  auto last = std::find_if(args.begin(), args.end(), [](const std::string& a) {
    return a.starts_with("--input-conf=") || a.starts_with("--input-ipc-server=");
  });
  return Args(first + 1, last);
}

TEST(LaunchArguments, FullListInOrderWithoutTheAddress) {
  PlayRequest r = request();
  // 754.6 rounds to --start=755 in the expected list.
  r.resume_at = 754.6;
  r.cache_secs = 60;
  r.audio_languages = "fr,fra,fre";
  r.subtitle_languages = "en,eng";
  r.subtitles_if_foreign = true;
  // The address carries user and password parts, and the expected list contains no address at all.
  r.url = "http://user:secret@h/live/user/secret/1.ts";
  Args expected = {
      "--fs",
      "--hwdec=auto",
      "--cache=yes",
      "--cache-secs=60",
      "--stream-lavf-o=reconnect=1,reconnect_streamed=1,reconnect_on_network_error=1,"
      "reconnect_delay_max=5",
      "--ytdl=no",
      "--no-terminal",
      "--msg-level=all=no",
      "--start=755",
      "--alang=fr,fra,fre",
      "--slang=en,eng",
      "--subs-with-matching-audio=no",
      "--subs-fallback=no",
      "--script=/cache/ondeo-subtitles.lua",
      "--input-conf=/cache/mpv-input.conf",
      "--input-ipc-server=/tmp/ondeo-mpv-1000/ondeo-mpv-p1.sock",
      "--idle=once",
  };
  Args args = mpv_arguments(r, kCurrent, kAllFiles);
  EXPECT_EQ(args, expected);
  // Scans every argument for the credential text, so it does not appear inside any other option
  // either.
  for (const auto& arg : args) EXPECT_EQ(arg.find("secret"), std::string::npos) << arg;
}

// A resume position is kept only from 30 to 604800 seconds inclusive, rounded to the nearest
// second with halves to even: 30.5 gives 30 and 31.5 gives 32. Missing, negative, NaN and infinite
// values give no --start option.
TEST(LaunchArguments, StartPosition) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::optional<double> resume_at;
    std::optional<std::string> expected;
  } cases[] = {
      {std::nullopt, std::nullopt}, {29.9, std::nullopt},       {30, "--start=30"},
      {30.5, "--start=30"},         {31.5, "--start=32"},       {754.6, "--start=755"},
      {754.4, "--start=754"},       {604800, "--start=604800"}, {604800.5, std::nullopt},
      {-40, std::nullopt},          {nan, std::nullopt},        {inf, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resume_at ? std::to_string(*c.resume_at) : "null");
    // start_option on its own and the full argument list must agree for each case.
    EXPECT_EQ(start_option(c.resume_at), c.expected);
    PlayRequest r = request();
    r.resume_at = c.resume_at;
    Args options = variable_options(mpv_arguments(r, kCurrent, kAllFiles));
    // Start is the only possible variable option here, because request() sets no languages.
    EXPECT_EQ(options, c.expected ? Args{*c.expected} : Args{});
  }
}

// cache_secs defaults to 10 when missing and is clamped to 1..300, so 0 becomes 1 and 1000 becomes
// 300.
TEST(LaunchArguments, CacheSeconds) {
  struct Case {
    std::optional<std::uint64_t> cache_secs;
    std::string expected;
  } cases[] = {
      {std::nullopt, "--cache-secs=10"}, {0, "--cache-secs=1"},     {5, "--cache-secs=5"},
      {120, "--cache-secs=120"},         {300, "--cache-secs=300"}, {1000, "--cache-secs=300"},
  };
  for (const auto& c : cases) {
    PlayRequest r = request();
    r.cache_secs = c.cache_secs;
    // Index 3 is fixed by the head: --fs, --hwdec=auto, --cache=yes, then --cache-secs.
    EXPECT_EQ(mpv_arguments(r, kCurrent, kAllFiles).at(3), c.expected);
  }
}

// An audio list is passed whole or not at all. The cases accept lowercase letters and commas up to
// 60 characters, and drop an empty string, uppercase, a hyphen, a semicolon or 61 characters
// without filtering out parts.
TEST(LaunchArguments, AudioLanguages) {
  struct Case {
    std::optional<std::string> languages;
    Args expected;
  } cases[] = {
      {std::nullopt, {}},
      {"", {}},
      {"fr-ca", {}},
      {"Fr", {}},
      {"fr;rm", {}},
      {std::string(61, 'a'), {}},
      {std::string(60, 'a'), {"--alang=" + std::string(60, 'a')}},
      {"fr,fra,fre", {"--alang=fr,fra,fre"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.languages.value_or("null"));
    PlayRequest r = request();
    r.audio_languages = c.languages;
    EXPECT_EQ(variable_options(mpv_arguments(r, kCurrent, kAllFiles)), c.expected);
  }
}

// --subs-with-matching-audio needs matching_audio and is the inverse of subtitles_if_foreign,
// --subs-fallback=no needs subs_fallback, and --script needs the written file. An empty list turns
// subtitles off with --subs-fallback=no on a current player and --sid=no on older ones. A missing
// or rejected list adds nothing.
TEST(LaunchArguments, SubtitleOptions) {
  struct Case {
    std::optional<std::string> languages;
    PlayerFeatures features;
    bool if_foreign;
    bool script_written;
    Args expected;
  } cases[] = {
      {"fr,fra,fre",
       kCurrent,
       true,
       true,
       {"--slang=fr,fra,fre", "--subs-with-matching-audio=no", "--subs-fallback=no",
        "--script=/cache/ondeo-subtitles.lua"}},
      {"fr",
       kCurrent,
       false,
       true,
       {"--slang=fr", "--subs-with-matching-audio=yes", "--subs-fallback=no",
        "--script=/cache/ondeo-subtitles.lua"}},
      {"fr",
       kMpv035,
       true,
       true,
       {"--slang=fr", "--subs-with-matching-audio=no", "--script=/cache/ondeo-subtitles.lua"}},
      {"fr", kMpv034, true, true, {"--slang=fr", "--script=/cache/ondeo-subtitles.lua"}},
      {"fr",
       kCurrent,
       true,
       false,
       {"--slang=fr", "--subs-with-matching-audio=no", "--subs-fallback=no"}},
      // Subtitles off.
      {"", kCurrent, true, true, {"--subs-fallback=no"}},
      {"", kMpv035, true, true, {"--sid=no"}},
      {"", kMpv034, true, true, {"--sid=no"}},
      // No preference, or a list the player must not be given.
      {std::nullopt, kCurrent, true, true, {}},
      {"EN", kCurrent, true, true, {}},
      {"en eng", kCurrent, true, true, {}},
      {std::string(61, 'e'), kCurrent, true, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.languages.value_or("null"));
    PlayRequest r = request();
    r.subtitle_languages = c.languages;
    r.subtitles_if_foreign = c.if_foreign;
    LaunchFiles files = kAllFiles;
    // Simulates a subtitle script that could not be written.
    if (!c.script_written) files.subtitle_script.reset();
    EXPECT_EQ(variable_options(mpv_arguments(r, c.features, files)), c.expected);
    // The script is wanted exactly when --slang is emitted; for an empty list on kCurrent,
    // expected[0] is --subs-fallback=no, so no script is wanted.
    bool wants_script = c.languages && !c.expected.empty() && c.expected[0].starts_with("--slang");
    EXPECT_EQ(wants_subtitle_script(r), wants_script);
  }
}

TEST(LaunchArguments, MissingInputConfDropsOnlyItsOption) {
  LaunchFiles files = kAllFiles;
  files.input_conf.reset();
  Args args = mpv_arguments(request(), kCurrent, files);
  EXPECT_EQ(std::count_if(args.begin(), args.end(),
                          [](const std::string& a) { return a.starts_with("--input-conf"); }),
            0);
  // Without --input-conf, the socket option becomes second to last and stays just before
  // --idle=once.
  EXPECT_EQ(args.at(args.size() - 2), "--input-ipc-server=" + files.ipc_socket);
  EXPECT_EQ(args.back(), "--idle=once");
}

}  // namespace
}  // namespace ondeo::mpv
