// The per-launch thread that waits for the player to end.
#pragma once

#include <memory>
#include <string>

#include "child_process.h"
#include "player_state.h"

namespace ondeo::mpv {

// Thread body (runs on its own detached thread). When the process ends,
// removes the running record if it is still this launch's, then emits
// "mpv-ended" with `failed` false only for an exit status of 0.
void run_end_watcher(std::shared_ptr<PlayerShared> shared, std::string playback_id,
                     std::shared_ptr<ChildProcess> process);

}  // namespace ondeo::mpv
