// Asks the player program for its version.
#pragma once

#include <chrono>
#include <string>

#include "mpv_version.h"

namespace ondeo::mpv {

// Runs `program --version` and reads which subtitle options that player
// accepts. A program that cannot run, or gives no complete answer within
// `time_limit`, counts as a current player.
// Blocks the calling thread for at most about `time_limit`.
PlayerFeatures probe_player_features(const std::string& program,
                                     std::chrono::milliseconds time_limit);

}  // namespace ondeo::mpv
