/*
 * Checks how check_stream_url sorts stream addresses into Accepted, Unsupported and Invalid.
 */
#include "mpv/stream_url.h"

#include <gtest/gtest.h>

namespace ondeo::mpv {
namespace {

TEST(StreamUrl, SchemesAndHosts) {
  using enum StreamUrlCheck;
  struct Case {
    std::string url;
    StreamUrlCheck expected;
  } cases[] = {
      {"http://portal.example:8080/live/u/p/1.ts", Accepted},
      {"https://cdn.example/vod/2.m3u8?token=a%20b#t", Accepted},
      {"HTTP://portal.example/x", Accepted},
      {"http://u:p@[2001:db8::1]:8080/x", Accepted},
      {"http://h/a b", Accepted},
      {"rtsp://10.0.0.2:554/stream", Accepted},
      {"rtmp://live.example/app/key", Accepted},
      {"rtp://239.1.1.1:5004", Accepted},
      {"udp://239.0.0.1:1234", Accepted},
      {"udp://@239.0.0.1:1234", Accepted},
      {"file:///etc/passwd", Unsupported},
      {"ftp://h/x", Unsupported},
      {"mailto:a@b.c", Unsupported},
      {"javascript:alert(1)", Unsupported},
      {"rtsp:stream", Unsupported},
      {"udp://", Unsupported},
      {"", Invalid},
      {"not a url", Invalid},
      {"/live/1.ts", Invalid},
      {"//host/x", Invalid},
      {"1http://h/x", Invalid},
      {"http://", Invalid},
      {"http:///x", Invalid},
      {"http://h:99999/x", Invalid},
      {"http://h:8a/x", Invalid},
      {"http://[::1/x", Invalid},
      {"http://a b/x", Invalid},
      {" http://h/x", Invalid},
      {"http://h/x ", Invalid},
      {"http://h/x\n--script=/tmp/evil.lua", Invalid},
      {"http://h/\tx", Invalid},
      {std::string("http://h/\0x", 11), Invalid},
  };
  for (const auto& c : cases) EXPECT_EQ(check_stream_url(c.url), c.expected) << c.url;
}

}  // namespace
}  // namespace ondeo::mpv
