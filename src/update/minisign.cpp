/*
 * Verifies a minisign signature over bytes in memory with libsodium's Ed25519, given the signature
 * file and the public-key file, each as base64 text. Both files are decoded and split into lines,
 * and their base64 lines are decoded into fixed-size fields; the key id must match in both. The
 * file's signature is checked over the data itself, or over its BLAKE2b hash when the signature
 * says so. The global signature is then checked over that signature followed by the trusted
 * comment.
 */
#include "update/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ondeo::update {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
constexpr std::size_t kKeyIdBytes = 8;

using Bytes = std::vector<std::uint8_t>;

// Strict standard base64 (padding required); line ends around the text are
// tolerated because key and signature files end with one.
std::optional<Bytes> decode_base64(std::string_view text) {
  // 44 characters give a 36-byte buffer; the extra 3 bytes cover lengths that are not a multiple
  // of 4 because ignored line ends are counted in.
  Bytes out(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // end must reach the end of the text, so trailing characters that are neither base64 nor line
  // ends make decoding fail instead of being dropped.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), "\r\n", &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  out.resize(length);
  return out;
}

// Splits on \n and drops one trailing \r per line; a final newline adds no empty line, so
// "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view as_text(const Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

struct PublicKey {
  std::array<std::uint8_t, kKeyIdBytes> key_id;
  std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> key;
};

std::optional<PublicKey> parse_public_key(std::string_view file_b64) {
  auto file = decode_base64(file_b64);
  if (!file) return std::nullopt;
  auto lines = split_lines(as_text(*file));
  // The first line is a comment and is not inspected; the second holds the two algorithm bytes,
  // the 8-byte key id and the key.
  if (lines.size() < 2) return std::nullopt;
  auto line = decode_base64(lines[1]);
  if (!line || line->size() != 2 + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES) return std::nullopt;
  // The key line accepts either second byte; which form is checked is decided by the signature
  // alone.
  if ((*line)[0] != 'E' || ((*line)[1] != 'd' && (*line)[1] != 'D')) return std::nullopt;
  PublicKey key;
  std::copy_n(line->begin() + 2, kKeyIdBytes, key.key_id.begin());
  std::copy_n(line->begin() + 2 + kKeyIdBytes, key.key.size(), key.key.begin());
  return key;
}

struct Signature {
  bool prehashed;
  std::array<std::uint8_t, kKeyIdBytes> key_id;
  std::array<std::uint8_t, crypto_sign_BYTES> signature;
  std::string trusted_comment;
  std::array<std::uint8_t, crypto_sign_BYTES> global_signature;
};

std::optional<Signature> parse_signature(std::string_view file_b64) {
  auto file = decode_base64(file_b64);
  if (!file) return std::nullopt;
  auto lines = split_lines(as_text(*file));
  // Expected order: untrusted comment, signature line, trusted comment, global signature; lines
  // after the fourth are ignored.
  if (lines.size() < 4 || !lines[0].starts_with(kUntrustedPrefix) ||
      !lines[2].starts_with(kTrustedPrefix))
    return std::nullopt;
  auto line = decode_base64(lines[1]);
  auto global = decode_base64(lines[3]);
  if (!line || line->size() != 2 + kKeyIdBytes + crypto_sign_BYTES || !global ||
      global->size() != crypto_sign_BYTES || (*line)[0] != 'E')
    return std::nullopt;
  Signature sig;
  // 'd' means the signature covers the data itself, 'D' that it covers the data's hash.
  if ((*line)[1] == 'd')
    sig.prehashed = false;
  else if ((*line)[1] == 'D')
    sig.prehashed = true;
  else
    return std::nullopt;
  std::copy_n(line->begin() + 2, kKeyIdBytes, sig.key_id.begin());
  std::copy_n(line->begin() + 2 + kKeyIdBytes, crypto_sign_BYTES, sig.signature.begin());
  // The comment text after the prefix, without its line end, is what the global signature covers.
  sig.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  std::copy(global->begin(), global->end(), sig.global_signature.begin());
  return sig;
}

bool verify_detached(const std::uint8_t* signature, const std::uint8_t* message, std::size_t length,
                     const PublicKey& key) {
  return crypto_sign_verify_detached(signature, message, length, key.key.data()) == 0;
}

}  // namespace

bool minisign_verify(std::span<const std::uint8_t> data, std::string_view signature_file_b64,
                     std::string_view public_key_file_b64) {
  // sodium_init returns 1 when libsodium is already initialised, which is accepted; only a
  // negative value fails.
  if (sodium_init() < 0) return false;
  auto key = parse_public_key(public_key_file_b64);
  auto sig = parse_signature(signature_file_b64);
  // A key id mismatch means the signature names another key, so verification fails before any
  // signature check runs.
  if (!key || !sig || key->key_id != sig->key_id) return false;

  if (sig->prehashed) {
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest;
    // Unkeyed hash at the maximum output length, the digest a 'D' signature is checked against.
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    if (!verify_detached(sig->signature.data(), digest.data(), digest.size(), *key)) return false;
  } else if (!verify_detached(sig->signature.data(), data.data(), data.size(), *key)) {
    return false;
  }

  // The trusted comment is bound to the file's signature by the global one.
  Bytes global_message(sig->signature.begin(), sig->signature.end());
  global_message.insert(global_message.end(), sig->trusted_comment.begin(),
                        sig->trusted_comment.end());
  return verify_detached(sig->global_signature.data(), global_message.data(), global_message.size(),
                         *key);
}

}  // namespace ondeo::update
