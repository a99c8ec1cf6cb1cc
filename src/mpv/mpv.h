// External player: launches mpv for a stream, stops it, reports its progress
// ("mpv-progress") and its end ("mpv-ended") to the page.
//
// At most one player runs at a time. Per launch, two detached threads run: the
// progress poller (hands the stream address to the player over its IPC socket,
// then polls it) and the end watcher (waits for the process). Both end on
// their own once the launch is over, whatever order things happen in.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "launch_arguments.h"
#include "lib/command_table.h"
#include "mpv_timings.h"

namespace ondeo {

struct MpvPaths {
  // Application cache directory: receives "mpv-input.conf" and
  // "ondeo-subtitles.lua" on every launch.
  std::filesystem::path cache_dir;
  // Temporary directory (TMPDIR, else "/tmp"): holds the private per-user
  // directory of the IPC sockets.
  std::filesystem::path temp_dir;
  // Resource directory of the installed program; a regular file at
  // resource_dir/"mpv"/"mpv" is run in preference to "mpv" on PATH. Empty when
  // there is none.
  std::filesystem::path resource_dir;
};

// The resource directory of this executable: "<dir of the executable>/../lib/ondeo".
// An installed package puts the program at /usr/bin/ondeo, so a bundled player
// lives at /usr/lib/ondeo/mpv/mpv; an AppImage mounts the same tree under its
// mount point, so the rule holds there too. Empty when the executable's path
// cannot be read.
std::filesystem::path default_resource_dir();

namespace mpv {

class ExternalPlayer {
 public:
  ExternalPlayer(EmitEvent emit, MpvPaths paths, MpvTimings timings = {});
  ~ExternalPlayer();  // leaves a running player alone: stop() it first
  ExternalPlayer(const ExternalPlayer&) = delete;
  ExternalPlayer& operator=(const ExternalPlayer&) = delete;

  // `play_with_mpv`: replaces any running player with a new one for
  // `request.url`; answers once the process has started. On the first launch
  // it waits for the version probe (bounded by the timings).
  Reply play(const PlayRequest& request);

  // `stop_mpv`: kills the running player, if any. Its end watcher still
  // reports "mpv-ended" (failed, since it was killed).
  Reply stop();

  // Waits until every poller and end watcher has finished, which happens
  // soon after stop(). Lets the owner of the event sink tear it down safely:
  // until then those threads may still emit. False on time-out.
  bool wait_for_threads(std::chrono::milliseconds timeout);

  // Playback id of the running player record, if any.
  std::optional<std::string> running_playback_id() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mpv

// Adds `play_with_mpv` and `stop_mpv` to `table`. The returned player is the
// one the commands drive; the host calls its stop() when the main window is
// destroyed, ignoring the reply.
std::shared_ptr<mpv::ExternalPlayer> register_mpv_commands(CommandTable& table, EmitEvent emit,
                                                           MpvPaths paths,
                                                           mpv::MpvTimings timings = {});

}  // namespace ondeo
