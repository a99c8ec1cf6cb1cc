// Single-use addresses for moving one large text between the page and a store
// without the command bridge: a read token names a text inside a stored value
// (the value is shared, never copied), an upload token names a body the page
// posts and a later `store.set_with_text` moves into an entry. Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "store/store_format.h"

namespace ondeo::store {

using TokenClock = std::chrono::steady_clock;

// An upload not used within this time is forgotten with its body.
inline constexpr std::chrono::minutes kUploadLifetime{5};

// 128 random bits from libsodium, as 32 lower-case hexadecimal digits.
std::string new_text_token();

// True when `bytes` is well-formed UTF-8 (NUL bytes allowed: they are text too).
bool is_utf8(std::string_view bytes);

class TextTokens {
 public:
  explicit TextTokens(std::function<TokenClock::time_point()> now = TokenClock::now);

  struct ReadText {
    Value value;        // holds the text alive while it is sent
    std::string field;  // the member of `value` that is the text
    const std::string& text() const { return value->at(field).get_ref<const std::string&>(); }
  };

  // `value` must be an object whose `field` is a string. `owner` is the store
  // handle it was read from.
  std::string add_read(std::uint64_t owner, Value value, std::string field);
  // The text once; the token is forgotten.
  std::optional<ReadText> take_read(std::string_view token);
  // The store was closed: its read tokens go.
  void forget_reads_of(std::uint64_t owner);

  std::string add_upload();
  // Marks an upload as receiving; false for an unknown token or one that
  // already received (or is receiving) a body and expects no further piece.
  bool start_upload(std::string_view token);
  // A body arrived whole and checked, appended to what earlier pieces brought.
  // With `more`, the upload waits for its next piece (a large text comes in
  // pieces: the web engine copies each request body on the page's thread in
  // one go); otherwise it is complete and kept until taken or expired.
  // Ignored when the token expired meanwhile.
  void finish_upload(std::string_view token, std::string body, bool more = false);
  // The body could not be received: the token is forgotten.
  void drop_upload(std::string_view token);
  // The received body once; nothing for unknown, unfinished or used tokens.
  std::optional<std::string> take_upload(std::string_view token);

  // Forgets uploads older than kUploadLifetime; the other calls do it too.
  void expire();
  std::size_t read_count() const { return reads_.size(); }
  std::size_t upload_count() const { return uploads_.size(); }

 private:
  struct Read {
    std::uint64_t owner;
    ReadText text;
  };
  enum class UploadState { Waiting, Receiving, Received };
  struct Upload {
    TokenClock::time_point issued;
    UploadState state = UploadState::Waiting;
    std::string body;
  };

  std::function<TokenClock::time_point()> now_;
  std::map<std::string, Read, std::less<>> reads_;
  std::map<std::string, Upload, std::less<>> uploads_;
};

}  // namespace ondeo::store
