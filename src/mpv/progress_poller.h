// The per-launch thread that hands the address to the player and then reports
// its progress every poll period until the launch is no longer the running one.
#pragma once

#include <memory>
#include <string>

#include "mpv_timings.h"
#include "player_state.h"

namespace ondeo::mpv {

struct PollerLaunch {
  std::shared_ptr<PlayerShared> shared;
  std::string playback_id;
  std::string socket_path;
  std::string url;  // forgotten once the player has it
  std::weak_ptr<ChildProcess> process;
  MpvTimings timings;
};

// Thread body (runs on its own detached thread). Emits "mpv-progress"; at its
// end deletes the socket file.
void run_progress_poller(PollerLaunch launch);

}  // namespace ondeo::mpv
