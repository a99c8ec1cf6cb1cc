// Decides whether a stream address may be handed to the external player.
// Pure: no I/O.
#pragma once

#include <string_view>

namespace ondeo::mpv {

enum class StreamUrlCheck {
  Accepted,
  Invalid,      // not an absolute URL ("Invalid stream URL")
  Unsupported,  // absolute, but a scheme mpv is not given or no host ("Unsupported stream URL")
};

// Accepts absolute http, https, rtsp, rtmp, rtp and udp addresses that name a
// host. Control characters anywhere, or blanks around the text, make the
// address invalid: the player is given the text exactly as received, so it
// must not depend on how a parser would clean it up.
StreamUrlCheck check_stream_url(std::string_view url);

}  // namespace ondeo::mpv
