/*
 * Turns a PlayRequest into mpv's command line. Fixed playback options come first, then the
 * optional resume, audio and subtitle options, each left out without error when its input is
 * missing, malformed or out of range. The input config, the IPC socket and the idle mode close the
 * list. start_option and wants_subtitle_script are also used on their own.
 */
#include "launch_arguments.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ondeo::mpv {
namespace {

// Resume positions from 30 s to 604800 s (7 days) inclusive; cache from 1 s to 300 s, 10 s when
// unset; language lists of at most 60 bytes.
constexpr double kMinResumeSecs = 30;
constexpr double kMaxResumeSecs = 7 * 24 * 3600;
constexpr std::uint64_t kDefaultCacheSecs = 10;
constexpr std::uint64_t kMaxCacheSecs = 300;
constexpr std::size_t kMaxLanguageListBytes = 60;

// Nearest whole number, an exact half going to the even neighbour.
double round_half_even(double value) {
  // Traces: 31.7 gives 32, 2.5 gives 2 (even), 3.5 gives 4, 30.2 gives 30.
  double floor = std::floor(value);
  double fraction = value - floor;
  if (fraction > 0.5) return floor + 1;
  if (fraction < 0.5) return floor;
  return std::fmod(floor, 2) == 0 ? floor : floor + 1;
}

bool is_language_list(std::string_view text) {
  // Only lowercase ASCII letters and commas: "fr,fra,fre" passes, while "FR" and "en-US" fail. An
  // empty string passes, so callers check for empty text themselves.
  return text.size() <= kMaxLanguageListBytes && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || c == ',';
         });
}

std::optional<std::string> audio_option(const std::optional<std::string>& languages) {
  // A missing, empty or malformed list adds no --alang, leaving the player's own choice.
  if (!languages || languages->empty() || !is_language_list(*languages)) return std::nullopt;
  return "--alang=" + *languages;
}

void append_subtitle_options(const PlayRequest& request, PlayerFeatures features,
                             const LaunchFiles& files, std::vector<std::string>& args) {
  const auto& languages = request.subtitle_languages;
  // A malformed list adds no subtitle option at all, unlike an empty one, which turns subtitles
  // off.
  if (!languages || !is_language_list(*languages)) return;
  if (languages->empty()) {
    // Subtitles off. A player without the fallback option would still pick
    // its default subtitle track, so it is told to pick none.
    args.push_back(features.subs_fallback ? "--subs-fallback=no" : "--sid=no");
    return;
  }
  args.push_back("--slang=" + *languages);
  // Added only when the probed player supports the option; subtitles_if_foreign true gives "no",
  // false gives "yes".
  if (features.matching_audio)
    args.push_back(std::string("--subs-with-matching-audio=") +
                   (request.subtitles_if_foreign ? "no" : "yes"));
  if (features.subs_fallback) args.push_back("--subs-fallback=no");
  // Matches wants_subtitle_script, so the script is passed only when the request asked for
  // subtitles and the file was written.
  if (files.subtitle_script) args.push_back("--script=" + *files.subtitle_script);
}

std::string cache_option(std::optional<std::uint64_t> cache_secs) {
  std::uint64_t secs = cache_secs.value_or(kDefaultCacheSecs);
  // Traces: absent gives 10, 0 gives 1, 1000 gives 300.
  secs = std::clamp<std::uint64_t>(secs, 1, kMaxCacheSecs);
  return "--cache-secs=" + std::to_string(secs);
}

}  // namespace

std::optional<std::string> start_option(std::optional<double> resume_at) {
  // NaN and infinities give no option; the range check runs before the cast, so the value always
  // fits in long long.
  if (!resume_at || !std::isfinite(*resume_at)) return std::nullopt;
  if (*resume_at < kMinResumeSecs || *resume_at > kMaxResumeSecs) return std::nullopt;
  // Example: 90.5 rounds to the even 90, giving "--start=90".
  return "--start=" + std::to_string(static_cast<long long>(round_half_even(*resume_at)));
}

bool wants_subtitle_script(const PlayRequest& request) {
  const auto& languages = request.subtitle_languages;
  // Same test as the subtitle options use for a non-empty list, so the script is written only when
  // it will be passed.
  return languages && !languages->empty() && is_language_list(*languages);
}

std::vector<std::string> mpv_arguments(const PlayRequest& request, PlayerFeatures features,
                                       const LaunchFiles& files) {
  std::vector<std::string> args = {
      "--fs",
      "--hwdec=auto",
      "--cache=yes",
      cache_option(request.cache_secs),
      "--stream-lavf-o=reconnect=1,reconnect_streamed=1,reconnect_on_network_error=1,"
      "reconnect_delay_max=5",
      "--ytdl=no",
      "--no-terminal",
      "--msg-level=all=no",
  };
  if (auto start = start_option(request.resume_at)) args.push_back(*start);
  if (auto audio = audio_option(request.audio_languages)) args.push_back(*audio);
  append_subtitle_options(request, features, files, args);
  if (files.input_conf) args.push_back("--input-conf=" + *files.input_conf);
  // Always added, so the player listens on the socket where it receives the address.
  args.push_back("--input-ipc-server=" + files.ipc_socket);
  args.push_back("--idle=once");
  return args;
}

}  // namespace ondeo::mpv
