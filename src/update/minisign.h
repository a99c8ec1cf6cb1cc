// Verification of detached minisign signatures with libsodium: Ed25519 over
// the file itself ("Ed", legacy) or over its BLAKE2b-512 digest ("ED",
// prehashed), plus the global signature over the signature and the trusted
// comment. Pure and thread-safe.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace ondeo::update {

// True only when `signature_file_b64` (base64 of a whole minisign signature
// file) is a valid signature of `data` made with the key of
// `public_key_file_b64` (base64 of a whole minisign public-key file). Any
// decoding or parsing problem, a key id that differs from the key's, or a bad
// signature or global signature answers false.
bool minisign_verify(std::span<const std::uint8_t> data, std::string_view signature_file_b64,
                     std::string_view public_key_file_b64);

}  // namespace ondeo::update
