// The player's command line, assembled from the fields of one play request.
// Pure: no I/O; the caller writes the support files and says which exist.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mpv_version.h"

namespace ondeo::mpv {

// The fields of `play_with_mpv`, as received.
struct PlayRequest {
  std::string url;
  std::string playback_id;
  std::optional<double> resume_at{};  // seconds
  std::optional<std::uint64_t> cache_secs{};
  std::optional<std::string> audio_languages{};     // "fr,fra,fre"
  std::optional<std::string> subtitle_languages{};  // "" turns subtitles off
  bool subtitles_if_foreign = false;
};

// Files that exist for this launch; an absent file drops its option.
struct LaunchFiles {
  std::optional<std::string> subtitle_script;  // full path of "ondeo-subtitles.lua"
  std::optional<std::string> input_conf;       // full path of "mpv-input.conf"
  std::string ipc_socket;                      // full path of the IPC socket
};

// "--start=N" for a resume position from 30 s to 7 days, rounded half to even.
std::optional<std::string> start_option(std::optional<double> resume_at);

// Whether the subtitle-language list asks for subtitles, so that the subtitle
// script is worth writing.
bool wants_subtitle_script(const PlayRequest& request);

// The complete argument list, in the player's expected order. The address is
// not on it: it reaches the player over the IPC socket once the player
// listens, because a command line is readable by every local user. The player
// starts idle ("--idle=once") and quits when that one address has finished.
std::vector<std::string> mpv_arguments(const PlayRequest& request, PlayerFeatures features,
                                       const LaunchFiles& files);

}  // namespace ondeo::mpv
