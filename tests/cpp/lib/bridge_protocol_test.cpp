/*
 * Tests the bridge protocol in three parts. parse_bridge_request turns a request text into a
 * BridgeCall or an error message, authorize_call checks a call against a CommandTable's grants and
 * argument schemas, and encode_reply serializes a Reply to JSON text. Each test pairs inputs with
 * the exact text expected.
 */
#include "lib/bridge_protocol.h"

#include <gtest/gtest.h>

namespace ondeo {
namespace {

// Maps a successful parse to "parsed", so both outcomes compare as plain strings.
std::string error_of(const std::variant<BridgeCall, std::string>& parsed) {
  return std::holds_alternative<std::string>(parsed) ? std::get<std::string>(parsed) : "parsed";
}

TEST(BridgeProtocol, RefusesMalformedAndOversizedRequests) {
  // A missing, non-string or empty cmd, a non-object and unparsable text all give the same
  // message. Only the 200-character argument, which exceeds the limit of 100 passed below, is
  // reported as too large.
  const std::pair<std::string, std::string> cases[] = {
      {"", "Malformed bridge request"},
      {"{not json", "Malformed bridge request"},
      {"[1,2]", "Malformed bridge request"},
      {R"({"args":{}})", "Malformed bridge request"},
      {R"({"cmd":7})", "Malformed bridge request"},
      {R"({"cmd":""})", "Malformed bridge request"},
      {std::string(R"({"cmd":"a","args":")") + std::string(200, 'x') + "\"}",
       "Bridge request too large"},
  };
  for (const auto& [text, error] : cases)
    EXPECT_EQ(error_of(parse_bridge_request(text, 100)), error) << text;
}

TEST(BridgeProtocol, ParsesCommandAndArguments) {
  auto parsed = parse_bridge_request(R"({"cmd":"open_link","args":{"url":"https://a"}})");
  ASSERT_TRUE(std::holds_alternative<BridgeCall>(parsed));
  EXPECT_EQ(std::get<BridgeCall>(parsed).command, "open_link");
  EXPECT_EQ(std::get<BridgeCall>(parsed).args["url"], "https://a");
  // A request without args parses with null arguments.
  EXPECT_TRUE(std::get<BridgeCall>(parse_bridge_request(R"({"cmd":"x"})")).args.is_null());
}

TEST(BridgeProtocol, AuthorizesOnlyGrantedCommandsWithFittingArguments) {
  CommandTable table;
  table.add({"store.get", {{"key", ArgType::String}}, nullptr});
  // Listed but not granted, so it is refused with the same message as an unknown command.
  table.add({"store.has", {{"key", ArgType::String}}, nullptr, /*granted=*/false});
  const std::pair<BridgeCall, std::string> cases[] = {
      {{"store.get", Json{{"key", "a"}}}, "allowed"},
      {{"store.get", Json::object()}, "command store.get missing required key key"},
      {{"store.has", Json{{"key", "a"}}}, "Command store.has not allowed by ACL"},
      {{"nope", Json()}, "Command nope not allowed by ACL"},
  };
  for (const auto& [call, expected] : cases) {
    auto outcome = authorize_call(table, call);
    const std::string got =
        std::holds_alternative<std::string>(outcome) ? std::get<std::string>(outcome) : "allowed";
    EXPECT_EQ(got, expected) << call.command;
  }
}

TEST(BridgeProtocol, EncodesRepliesEvenWithInvalidUtf8) {
  EXPECT_EQ(encode_reply(Reply::ok(Json{{"a", 1}})), R"({"ok":true,"value":{"a":1}})");
  EXPECT_EQ(encode_reply(Reply::ok()), R"({"ok":true,"value":null})");
  // Keys come out in sorted order, "error" before "ok".
  EXPECT_EQ(encode_reply(Reply::fail("link refused")), R"({"error":"link refused","ok":false})");
  const std::string reply = encode_reply(Reply::ok(std::string("bad \xff byte")));
  // The invalid byte 0xFF is replaced by U+FFFD (EF BF BD), so encoding still succeeds.
  EXPECT_EQ(reply, "{\"ok\":true,\"value\":\"bad \xEF\xBF\xBD byte\"}");
}

}  // namespace
}  // namespace ondeo
