// The store file byte format: what the writer produces and what the reader accepts.
#include "store/store_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ondeo::store {
namespace {

// Wraps each member as a shared immutable value, the form store entries take; keys of a Json
// object are unique, so no entry is overwritten.
Entries entries_of(const Json& object) {
  Entries entries;
  for (const auto& [key, value] : object.items())
    entries[key] = std::make_shared<const Json>(value);
  return entries;
}

// Renders an object with the same writer the store files use.
std::string written(const Json& object) { return write_store_document(entries_of(object)); }

// One key holding depth-1 nested arrays, so with the outer object the total nesting is depth; for
// example depth 3 gives {"k":[[]]}.
std::string nested_arrays(int depth) {
  return "{\"k\":" + std::string(static_cast<size_t>(depth - 1), '[') +
         std::string(static_cast<size_t>(depth - 1), ']') + "}";
}

// The writer indents two spaces per level, puts ": " after keys, writes empty containers as [] and
// {}, and escapes only quote, backslash and bytes below 0x20, leaving DEL, slash and non-ASCII
// bytes untouched.
TEST(StoreWriter, WritesThePrettyForm) {
  struct Case {
    const char* name;
    Json object;
    std::string expected;
  };
  const Case cases[] = {
      {"empty store", Json::object(), "{}"},
      {"one entry", {{"state", "x"}}, "{\n  \"state\": \"x\"\n}"},
      {"empty containers",
       {{"a", Json::array()}, {"o", Json::object()}},
       "{\n  \"a\": [],\n  \"o\": {}\n}"},
      {"nested values",
       {{"list", {1, {{"deep", {true, nullptr}}}}}},
       "{\n  \"list\": [\n    1,\n    {\n      \"deep\": [\n        true,\n        null\n      ]\n"
       "    }\n  ]\n}"},
      {"escapes only quote, backslash and controls",
       {{"s", "q\"b\\n\nt\tc\x01 é ✓ \x7f /"}},
       "{\n  \"s\": \"q\\\"b\\\\n\\nt\\tc\\u0001 é ✓ \x7f /\"\n}"},
      {"key with quote and line feed", {{"a\"b\nc", 1}}, "{\n  \"a\\\"b\\nc\": 1\n}"},
  };
  for (const auto& c : cases) EXPECT_EQ(written(c.object), c.expected) << c.name;
}

// Integers print in full across the whole int64 and uint64 range; doubles print in their shortest
// round-tripping form with exponents like e21 or e-7, without a plus sign or leading zeros, and
// NaN prints as null.
TEST(StoreWriter, WritesNumbersAsIntegersOrShortestDoubles) {
  struct Case {
    Json number;
    const char* expected;
  };
  const Case cases[] = {
      {0, "0"},
      {-42, "-42"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
      {9007199254740991, "9007199254740991"},
      {0.1, "0.1"},
      {1.5, "1.5"},
      {-2.25, "-2.25"},
      {1e21, "1e21"},
      {1e-7, "1e-7"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e308"},
      {0.30000000000000004, "0.30000000000000004"},
      {std::nan(""), "null"},
  };
  for (const auto& c : cases) {
    std::string out;
    write_pretty_value(c.number, 0, out);
    EXPECT_EQ(out, c.expected);
    // Only finite doubles are read back: NaN is written as null and cannot return as a number, and
    // integers are checked by their text alone.
    if (c.number.is_number_float() && std::isfinite(c.number.get<double>())) {
      auto back = read_store_document(std::string("{\"n\":") + out + "}");
      ASSERT_TRUE(back.ok) << out;
      EXPECT_EQ(back.object["n"].get<double>(), c.number.get<double>()) << out;
    }
  }
}

// Covers an empty key, escapes in keys and values, characters outside the BMP, the largest uint64
// and an empty object inside arrays; equality after reading shows the reader gets back exactly
// what the writer wrote.
TEST(StoreReader, RoundTripsWhatTheWriterWrites) {
  Json object = {{"", ""},
                 {"a\"b\nc", "line\nfeed \"quoted\" \\ \x1f"},
                 {"unicode", "é ✓ 😀"},
                 {"numbers", {0, -1, 2.5, 1e300, 18446744073709551615ULL}},
                 {"nested", {{"x", {{"y", Json::array({Json::object()})}}}}}};
  auto back = read_store_document(written(object));
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.object, object);
}

// The reader keeps the later of duplicate keys even when their kinds differ, joins a
// surrogate-pair escape into one character, and reads numbers with a fraction or exponent, or too
// large for an integer, as doubles.
TEST(StoreReader, AcceptsWhitespaceEscapesAndLaterDuplicates) {
  struct Case {
    const char* text;
    Json expected;
  };
  const Case cases[] = {
      {" \t\r\n{}\n \t", Json::object()},
      {"{\"k\":1,\"k\":2}", {{"k", 2}}},
      {"{\"k\":{\"a\":1},\"k\":[true]}", {{"k", {true}}}},
      {R"({"s":"\u00e9\ud83d\ude00\/\b\f"})", {{"s", "é😀/\b\f"}}},
      {R"({"n":-0.5E+2,"m":1e2,"big":123456789012345678901234})",
       {{"n", -50.0}, {"m", 100.0}, {"big", 1.2345678901234568e23}}},
  };
  for (const auto& c : cases) {
    auto result = read_store_document(c.text);
    ASSERT_TRUE(result.ok) << c.text << ": " << result.error;
    EXPECT_EQ(result.object, c.expected) << c.text;
  }
}

// Every refusal names a byte position. The cases cover trailing text, trailing commas, unquoted
// keys, leading zeros, bare fractions, plus signs, out-of-range exponents, raw line feeds in
// strings, lone surrogates, overlong or out-of-range UTF-8 and a byte order mark.
TEST(StoreReader, RefusesEverythingButOneObject) {
  const char* cases[] = {
      "",
      "   ",
      "[]",
      "\"text\"",
      "null",
      "{} x",
      "{}{}",
      "{",
      "{\"a\":1,}",
      "{\"a\" 1}",
      "{a:1}",
      "{'a':1}",
      "{\"a\":01}",
      "{\"a\":1.}",
      "{\"a\":.5}",
      "{\"a\":+1}",
      "{\"a\":1e}",
      "{\"a\":1e400}",
      "{\"a\":NaN}",
      "{\"a\":tru}",
      "{\"a\":[1,]}",
      "{\"a\":[1 2]}",
      "{\"a\":\"line\nfeed\"}",
      "{\"a\":\"\\x\"}",
      "{\"a\":\"\\ud800\"}",
      "{\"a\":\"\\udc00\"}",
      "{\"a\":\"\xff\"}",
      "{\"a\":\"\xc0\xaf\"}",
      "{\"a\":\"\xed\xa0\x80\"}",
      "{\"a\":\"\xf4\x90\x80\x80\"}",
      "{\"a\":\"unterminated}",
      "\xef\xbb\xbf{}",  // a byte order mark is not whitespace
  };
  for (const char* text : cases) {
    auto result = read_store_document(text);
    EXPECT_FALSE(result.ok) << "accepted: " << text;
    EXPECT_NE(result.error.find(" at byte "), std::string::npos) << result.error;
  }
}

// 128 levels counting the outer object are accepted, and 129 are refused with a message naming the
// limit; the million-level inputs, of arrays and of objects, are never closed.
TEST(StoreReader, LimitsNestingTo128LevelsWithoutRecursing) {
  EXPECT_TRUE(read_store_document(nested_arrays(128)).ok);
  auto too_deep = read_store_document(nested_arrays(129));
  EXPECT_FALSE(too_deep.ok);
  EXPECT_NE(too_deep.error.find("nesting deeper than 128"), std::string::npos);
  // A million levels must fail quickly, not overflow the stack.
  std::string huge = "{\"k\":" + std::string(1'000'000, '[');
  EXPECT_FALSE(read_store_document(huge).ok);
  std::string objects = "{";
  for (int i = 0; i < 1'000'000; ++i) objects += "\"a\":{";
  EXPECT_FALSE(read_store_document(objects).ok);
}

// A scalar is depth 0, [] is 1 and {"a":[1,[2]]} is 3; fits_in_store allows 127 because the store
// object adds one level, reaching the reader's limit of 128, and one more array is refused.
TEST(StoreFormat, MeasuresNestingSoDeepValuesAreRefusedBeforeWriting) {
  EXPECT_EQ(nesting_depth(1), 0);
  EXPECT_EQ(nesting_depth(Json::array()), 1);
  EXPECT_EQ(nesting_depth({{"a", {1, {2}}}}), 3);
  Json deep = Json::array();
  // Wrapping the empty array 126 more times gives 127 levels.
  for (int i = 0; i < 126; ++i) deep = Json::array({deep});
  EXPECT_EQ(nesting_depth(deep), 127);
  EXPECT_TRUE(fits_in_store(deep));  // 127 + the store object = 128 levels in the file
  Json file = {{"k", deep}};
  EXPECT_TRUE(read_store_document(written(file)).ok);
  EXPECT_FALSE(fits_in_store(Json::array({deep})));
}

}  // namespace
}  // namespace ondeo::store
