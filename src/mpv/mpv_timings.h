// Time limits of the external player's control channel.
#pragma once

#include <chrono>

namespace ondeo::mpv {

struct MpvTimings {
  // Period of the progress poll, on the monotonic clock.
  std::chrono::milliseconds poll_period{5000};
  // How long one IPC exchange may wait for the player's answer.
  std::chrono::milliseconds receive_timeout{2000};
  // How long the window may wait for "mpv --version" on the first launch.
  std::chrono::milliseconds version_probe_limit{5000};
  // How long a starting player has to open its IPC socket and take the address.
  std::chrono::milliseconds handover_limit{15000};
  // Pause between attempts to reach a starting player's socket.
  std::chrono::milliseconds handover_retry{50};
};

}  // namespace ondeo::mpv
