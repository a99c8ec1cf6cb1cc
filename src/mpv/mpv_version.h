// Reads the output of "mpv --version". Pure: no I/O.
#pragma once

#include <string_view>

namespace ondeo::mpv {

// Subtitle-selection options that only newer players accept; an option a
// player does not know makes it refuse to start.
struct PlayerFeatures {
  bool matching_audio = true;  // "--subs-with-matching-audio", from 0.35 on
  bool subs_fallback = true;   // "--subs-fallback", from 0.36 on
};

// Features of the player that printed `version_output`, judged by the second
// word of the output ("mpv v0.35.1 …"). An unreadable output counts as a
// current player with every feature.
PlayerFeatures player_features(std::string_view version_output);

}  // namespace ondeo::mpv
