/*
 * Issues single-use random tokens for reading a stored text and for receiving an uploaded one, and
 * checks bytes are UTF-8. A read token holds a shared Value and field name until take_read removes
 * it or forget_reads_of drops its owner's reads. An upload goes from Waiting to Receiving on
 * start_upload, back to Waiting after a piece posted with more, and to Received after the last
 * piece; take_upload then hands the joined body over once. Every upload call except drop_upload
 * first runs expire, which drops uploads issued longer than kUploadLifetime ago.
 */
#include "store/text_tokens.h"

#include <glib.h>
#include <sodium.h>

#include <array>
#include <cstdlib>

namespace ondeo::store {

std::string new_text_token() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) std::abort();  // no safe source of randomness: never hand out guessable tokens
  std::array<unsigned char, 16> bits;
  randombytes_buf(bits.data(), bits.size());
  std::array<char, 2 * 16 + 1> hex;
  sodium_bin2hex(hex.data(), hex.size(), bits.data(), bits.size());
  // 16 random bytes give 32 lowercase hex characters; the extra array slot takes the NUL that
  // sodium_bin2hex writes.
  return std::string(hex.data(), 2 * 16);
}

bool is_utf8(std::string_view bytes) {
  const char* at = bytes.data();
  const char* end = at + bytes.size();
  while (at < end) {
    const char* stop = nullptr;
    // On failure `stop` marks the first byte rejected; for "a\0b" it stops at the NUL, resumes at
    // "b" and answers true.
    if (g_utf8_validate_len(at, end - at, &stop)) return true;
    if (*stop != '\0') return false;
    at = stop + 1;  // g_utf8_validate stops at NUL; it is a valid character here
  }
  return true;
}

TextTokens::TextTokens(std::function<TokenClock::time_point()> now) : now_(std::move(now)) {}

std::string TextTokens::add_read(std::uint64_t owner, Value value, std::string field) {
  std::string token = new_text_token();
  reads_.emplace(token, Read{owner, ReadText{std::move(value), std::move(field)}});
  return token;
}

std::optional<TextTokens::ReadText> TextTokens::take_read(std::string_view token) {
  auto it = reads_.find(token);
  if (it == reads_.end()) return std::nullopt;
  // Erased as it is taken, so each read URL serves once.
  ReadText text = std::move(it->second.text);
  reads_.erase(it);
  return text;
}

void TextTokens::forget_reads_of(std::uint64_t owner) {
  std::erase_if(reads_, [owner](const auto& item) { return item.second.owner == owner; });
}

std::string TextTokens::add_upload() {
  expire();
  std::string token = new_text_token();
  // The lifetime counts from this moment, not from the latest piece received.
  uploads_.emplace(token, Upload{now_(), UploadState::Waiting, {}});
  return token;
}

bool TextTokens::start_upload(std::string_view token) {
  expire();
  auto it = uploads_.find(token);
  // Only a Waiting upload accepts a POST, so a second POST while one streams in answers false.
  if (it == uploads_.end() || it->second.state != UploadState::Waiting) return false;
  it->second.state = UploadState::Receiving;
  return true;
}

void TextTokens::finish_upload(std::string_view token, std::string body, bool more) {
  expire();
  auto it = uploads_.find(token);
  // A body finishing after its token expired or was dropped is discarded.
  if (it == uploads_.end() || it->second.state != UploadState::Receiving) return;
  Upload& upload = it->second;
  // The first piece is moved in, later ones appended: "ab" with more then "cd" without gives
  // "abcd", Received.
  if (upload.body.empty())
    upload.body = std::move(body);
  else
    upload.body.append(body);
  upload.state = more ? UploadState::Waiting : UploadState::Received;
}

void TextTokens::drop_upload(std::string_view token) {
  if (auto it = uploads_.find(token); it != uploads_.end()) uploads_.erase(it);
}

std::optional<std::string> TextTokens::take_upload(std::string_view token) {
  expire();
  auto it = uploads_.find(token);
  // A Waiting or Receiving upload is not taken, so a text still missing pieces cannot be stored.
  if (it == uploads_.end() || it->second.state != UploadState::Received) return std::nullopt;
  std::string body = std::move(it->second.body);
  uploads_.erase(it);
  return body;
}

void TextTokens::expire() {
  // Strictly older only: a token issued exactly kUploadLifetime ago survives this sweep.
  const auto oldest = now_() - kUploadLifetime;
  std::erase_if(uploads_, [oldest](const auto& item) { return item.second.issued < oldest; });
}

}  // namespace ondeo::store
