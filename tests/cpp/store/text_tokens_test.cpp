// Large texts around the bridge: token rules, the UTF-8 checks of uploaded
// bodies, and the store rows that hand texts out and move uploads in.
#include "store/text_tokens.h"

#include <gtest/gtest.h>

#include "store/store_service.h"
#include "store/text_route.h"
#include "store_rows.h"
#include "temp_dir.h"

namespace ondeo::store {
namespace {
using testing::read_text;
using testing::TempDir;

// source() returns a function that reads now from this object, so later changes to now are seen
// and the clock must outlive the TextTokens using it.
struct FakeClock {
  TokenClock::time_point now = TokenClock::time_point{} + std::chrono::hours(1);
  std::function<TokenClock::time_point()> source() {
    return [this] { return now; };
  }
};

// Small fields beside a data field holding the text, shared and immutable like a stored value.
Value catalog_entry(std::string data) {
  return std::make_shared<const Json>(
      Json{{"version", 1}, {"owner", "ab12"}, {"savedAt", 1765700000000}, {"data", data}});
}

// 32 lowercase hex characters carry 128 bits; two calls giving different tokens is a minimal check
// of randomness.
TEST(TextTokens, AreRandomHexOfOneHundredTwentyEightBits) {
  std::string a = new_text_token(), b = new_text_token();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

// add_read ties a token to a handle, an entry and a field; take_read removes the token, and
// forget_reads_of(8) drops both tokens issued for handle 8, leaving no read tokens.
TEST(TextTokens, ReadTokensServeTheStoredTextOnceAndGoWithTheirStore) {
  TextTokens tokens;
  Value entry = catalog_entry("[1,2,3]");
  std::string first = tokens.add_read(7, entry, "data");
  std::string other = tokens.add_read(8, entry, "data");
  auto read = tokens.take_read(first);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->text(), "[1,2,3]");
  // The stored string itself, not a copy.
  EXPECT_EQ(&read->text(), &entry->at("data").get_ref<const std::string&>());
  EXPECT_FALSE(tokens.take_read(first));  // single use
  EXPECT_FALSE(tokens.take_read("0123"));
  tokens.add_read(8, entry, "data");
  tokens.forget_reads_of(8);
  EXPECT_FALSE(tokens.take_read(other));
  EXPECT_EQ(tokens.read_count(), 0u);
}

// A token accepts one body: start_upload succeeds once, take_upload fails until finish_upload
// stores the text, and then returns it once and retires the token. drop_upload retires a token
// while its body is being received.
TEST(TextTokens, UploadsAreReceivedOnceTakenOnceAndExpire) {
  FakeClock clock;
  TextTokens tokens(clock.source());
  std::string token = tokens.add_upload();
  EXPECT_FALSE(tokens.take_upload(token));  // nothing received yet
  EXPECT_FALSE(tokens.start_upload("not-issued"));
  ASSERT_TRUE(tokens.start_upload(token));
  EXPECT_FALSE(tokens.start_upload(token));  // a second body for the same token is refused
  EXPECT_FALSE(tokens.take_upload(token));   // still receiving
  tokens.finish_upload(token, "texte");
  EXPECT_EQ(tokens.take_upload(token), "texte");
  EXPECT_FALSE(tokens.take_upload(token));
  EXPECT_FALSE(tokens.start_upload(token));

  std::string dropped = tokens.add_upload();
  ASSERT_TRUE(tokens.start_upload(dropped));
  tokens.drop_upload(dropped);
  EXPECT_FALSE(tokens.start_upload(dropped));

  // Unused uploads, received or not, are forgotten after a few minutes.
  std::string waiting = tokens.add_upload();
  std::string received = tokens.add_upload();
  ASSERT_TRUE(tokens.start_upload(received));
  tokens.finish_upload(received, std::string(1000, 'x'));
  // One second before the lifetime both uploads remain; one second past it, expire removes both
  // the waiting and the received one.
  clock.now += kUploadLifetime - std::chrono::seconds(1);
  EXPECT_EQ(tokens.upload_count(), 2u);
  clock.now += std::chrono::seconds(2);
  tokens.expire();
  EXPECT_EQ(tokens.upload_count(), 0u);
  EXPECT_FALSE(tokens.start_upload(waiting));
  EXPECT_FALSE(tokens.take_upload(received));
}

// Passing true announces more pieces, so the token takes another start and take_upload fails until
// a piece without it arrives; the pieces, the empty one included, are joined in order.
TEST(TextTokens, AnUploadInPiecesIsTheirJoinAndCompleteOnlyAfterTheLast) {
  TextTokens tokens;
  std::string token = tokens.add_upload();
  for (const char* piece : {"[\"caf\xC3\xA9\",", "", "\"th\xC3\xA9\""}) {
    ASSERT_TRUE(tokens.start_upload(token));
    tokens.finish_upload(token, piece, true);
    EXPECT_FALSE(tokens.take_upload(token));  // more was announced
  }
  ASSERT_TRUE(tokens.start_upload(token));
  tokens.finish_upload(token, "]");
  EXPECT_FALSE(tokens.start_upload(token));  // complete: no further piece
  EXPECT_EQ(tokens.take_upload(token), "[\"caf\xC3\xA9\",\"th\xC3\xA9\"]");

  // A piece that cannot be received drops the pieces before it too.
  std::string broken = tokens.add_upload();
  ASSERT_TRUE(tokens.start_upload(broken));
  tokens.finish_upload(broken, "[1,", true);
  ASSERT_TRUE(tokens.start_upload(broken));
  tokens.drop_upload(broken);
  EXPECT_FALSE(tokens.start_upload(broken));
  EXPECT_FALSE(tokens.take_upload(broken));
}

// whole_utf8_end stops before an incomplete character at the end, such as "caf\xC3" giving 3;
// invalid bytes are not held back, so "\xFF ok" gives 4 and the overlong and surrogate cases give
// their full length.
TEST(TextTokens, ChecksUtf8AcrossArbitraryPieces) {
  struct Case {
    std::string bytes;
    bool valid;
    std::size_t whole_end;  // where the last whole character ends
  };
  const std::vector<Case> cases = {
      {"", true, 0},
      {"plain ascii", true, 11},
      {"caf\xC3\xA9", true, 5},
      {"caf\xC3", false, 3},              // é cut after its first byte
      {"\xE2\x82", false, 0},             // € cut after two of three bytes
      {"a\xF0\x9F\x8E", false, 1},        // an emoji cut before its last byte
      {"a\xF0\x9F\x8E\xAC", true, 5},     // the same emoji whole
      {std::string("a\0b", 3), true, 3},  // NUL is a character
      {"\xFF ok", false, 4},              // never valid
      {"\xC0\xAF", false, 2},             // overlong form of "/"
      {"\xED\xA0\x80", false, 3},         // a lone surrogate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_utf8(c.bytes), c.valid) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(whole_utf8_end(c.bytes), c.whole_end) << ::testing::PrintToString(c.bytes);
  }
}

// The rows, and what a POST to an upload address leaves behind.
class TextRows : public testing::StoreRows {
 public:
  // Starts and finishes the token from store.text_upload in one piece on the shared
  // store_text_tokens() registry, leaving what a complete POST would.
  std::string upload(const std::string& text) {
    std::string token = ok("store.text_upload", Json::object())["token"];
    EXPECT_TRUE(store_text_tokens().start_upload(token));
    store_text_tokens().finish_upload(token, text);
    return token;
  }
};

// store.text_read answers null for an absent key, a value that is not an object and a field that
// is not a string; otherwise it answers the other fields and a URL ending in a read token.
TEST(StoreTextRows, ReadHandsOutTheSmallFieldsAndAnAddressForTheText) {
  TextRows rows;
  auto rid = rows.load("catalog-1-movies.json");
  rows.ok("store.set", {{"rid", rid}, {"key", "catalog"}, {"value", *catalog_entry("[\"é\"]")}});
  rows.ok("store.set", {{"rid", rid}, {"key", "list"}, {"value", {1, 2}}});
  rows.ok("store.set", {{"rid", rid}, {"key", "numbers"}, {"value", {{"data", 5}}}});
  auto read = [&](const char* key) {
    return rows.ok("store.text_read", {{"rid", rid}, {"key", key}, {"field", "data"}});
  };
  for (const char* key : {"absent", "list", "numbers"}) EXPECT_EQ(read(key), nullptr) << key;

  Json answer = read("catalog");
  EXPECT_EQ(answer["fields"],
            Json({{"version", 1}, {"owner", "ab12"}, {"savedAt", 1765700000000}}));
  std::string url = answer["url"];
  ASSERT_TRUE(url.starts_with("ondeo://app/__store/"));
  std::string token = url.substr(std::string("ondeo://app/__store/").size());
  auto text = store_text_tokens().take_read(token);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "[\"é\"]");

  // Closing the store forgets the addresses it handed out.
  std::string unused = read("catalog")["url"];
  // Closing forgets the read tokens of that handle along with the handle, so both the unused token
  // and a new read fail.
  rows.ok("resources.close", {{"rid", rid}});
  EXPECT_FALSE(store_text_tokens().take_read(unused.substr(unused.rfind('/') + 1)));
  EXPECT_FALSE(
      rows.call("store.text_read", {{"rid", rid}, {"key", "catalog"}, {"field", "data"}}).is_ok());
}

// The same entry reaches one store by a set of the whole value and another by fields joined with
// an uploaded text; after saving, the two files must be equal. A used token is refused, and so is
// one never issued.
TEST(StoreTextRows, SetWithTextWritesTheSameFileAsASetOfTheWholeValue) {
  TextRows rows;
  const std::string data =
      "{\"items\":[{\"name\":\"Amélie \\\"2001\\\"\\n\"}],\"kind\":\"movies\"}";
  Json fields = {{"version", 1}, {"owner", "ab12"}, {"savedAt", 1765700000000}};

  auto plain = rows.load("catalog-1-movies.json");
  rows.ok("store.set", {{"rid", plain}, {"key", "catalog"}, {"value", *catalog_entry(data)}});
  rows.ok("store.save", {{"rid", plain}});

  auto streamed = rows.load("catalog-2-movies.json");
  std::string token = rows.upload(data);
  Json args = {{"rid", streamed},
               {"key", "catalog"},
               {"fields", fields},
               {"field", "data"},
               {"token", token}};
  rows.ok("store.set_with_text", args);
  Reply reused = rows.call("store.set_with_text", args);
  ASSERT_FALSE(reused.is_ok());
  EXPECT_EQ(reused.error(), "Unknown or already used text upload");
  args["token"] = "00000000000000000000000000000000";
  EXPECT_FALSE(rows.call("store.set_with_text", args).is_ok());
  rows.ok("store.save", {{"rid", streamed}});

  EXPECT_EQ(read_text(rows.file("catalog-2-movies.json")),
            read_text(rows.file("catalog-1-movies.json")));
  rows.ok("resources.close", {{"rid", streamed}});
  // Reopening the streamed store reads back the whole entry, the data string included.
  auto again = rows.load("catalog-2-movies.json");
  EXPECT_EQ(rows.ok("store.get", {{"rid", again}, {"key", "catalog"}}),
            Json::array({*catalog_entry(data), true}));
}

}  // namespace
}  // namespace ondeo::store
