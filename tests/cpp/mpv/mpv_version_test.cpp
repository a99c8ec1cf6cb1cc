/*
 * Checks that player_features reads the version word right after a leading mpv in the player's
 * version output and maps it to subtitle features.
 */
#include "mpv/mpv_version.h"

#include <gtest/gtest.h>

namespace ondeo::mpv {
namespace {

// Below 0.35 gives neither feature, 0.35.x gives matching_audio only, and 0.36 or later gives
// both. A leading v, surrounding whitespace and suffixes such as -git-123 or -dirty are tolerated.
// Empty output, a missing or non-numeric word, a number too large or a word not right after mpv is
// unreadable and falls back to both features.
TEST(MpvVersion, SubtitleFeaturesFollowTheVersionWord) {
  struct Case {
    const char* output;
    bool matching_audio;
    bool subs_fallback;
  } cases[] = {
      {"mpv v0.34.1 Copyright © 2000-2021 mpv/MPlayer/mplayer2 projects\n", false, false},
      {"mpv 0.34\n", false, false},
      {"mpv vv0.20.0-git-123\n", false, false},
      {"mpv 0.+34.0\n", false, false},
      {"  mpv\t0.33.0  ", false, false},
      {"mpv 0.35.0 Copyright © 2000-2022\n", true, false},
      {"mpv 0.35.1 Copyright © 2000-2023 mpv/MPlayer/mplayer2 projects\n", true, false},
      {"mpv v0.36.0\n", true, true},
      {"mpv v0.38.0-dirty\n", true, true},
      {"mpv 1.0.0\n", true, true},
      {"mpv 1.2\n", true, true},
      // Unreadable: a current player is assumed.
      {"", true, true},
      {"mpv", true, true},
      {"mpv garbage\n", true, true},
      {"mpv 0\n", true, true},
      {"mpv 0.x.1\n", true, true},
      {"mpv 0.-3.1\n", true, true},
      {"mpv 0.99999999999.0\n", true, true},
      {"mpv x0.34.1\n", true, true},
      {"0.34.1 mpv\n", true, true},
  };
  for (const auto& c : cases) {
    PlayerFeatures features = player_features(c.output);
    EXPECT_EQ(features.matching_audio, c.matching_audio) << '"' << c.output << '"';
    EXPECT_EQ(features.subs_fallback, c.subs_fallback) << '"' << c.output << '"';
  }
}

}  // namespace
}  // namespace ondeo::mpv
