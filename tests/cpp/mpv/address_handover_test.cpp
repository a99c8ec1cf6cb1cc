/*
 * Checks both halves of handing a stream address to the player over JSON IPC. loadfile_request
 * must produce a single line that keeps quotes, backslashes and non-ASCII text exact.
 * loadfile_answer must classify a reply line as accepted, refused or not the answer.
 */
#include "mpv/address_handover.h"

#include <gtest/gtest.h>

#include "lib/command_table.h"

namespace ondeo::mpv {
namespace {

TEST(AddressHandover, RequestCarriesTheAddressExactly) {
  const std::string urls[] = {
      "http://portal.example:8080/live/user/pa\"ss\\word/1.ts",
      "udp://@239.0.0.1:1234",
      "https://h/chaîne télé/é.m3u8?a=1&b=%20",
  };
  for (const auto& url : urls) {
    std::string line = loadfile_request(url);
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line only";
    Json request = Json::parse(line);
    EXPECT_EQ(request["command"], Json({"loadfile", url}));
    EXPECT_EQ(request["request_id"], 1);
  }
}

TEST(AddressHandover, Answer) {
  struct Case {
    const char* line;
    std::optional<bool> accepted;
  } cases[] = {
      {R"({"data":{"playlist_entry_id":1},"request_id":1,"error":"success"})", true},
      {R"({"request_id":1,"error":"invalid parameter"})", false},
      {R"({"request_id":1})", false},
      {R"({"event":"start-file","playlist_entry_id":1})", std::nullopt},
      {R"({"request_id":2,"error":"success"})", std::nullopt},
      {"[]", std::nullopt},
      {"{garbled", false},
  };
  // nullopt means the line is not the reply to request 1 (an event, another id, or a non-object)
  // and should be skipped. A reply without "success", or unparsable text, counts as a refusal.
  for (const auto& c : cases) EXPECT_EQ(loadfile_answer(c.line), c.accepted) << c.line;
}

}  // namespace
}  // namespace ondeo::mpv
