/*
 * Reads the second word of the "mpv --version" output and turns its minor number into feature
 * flags. Any word that cannot be read gives the default features, with every flag on. For example,
 * "mpv v0.35.1" gives "0.35.1" once the "v" is stripped, so major is 0 and minor is 35:
 * matching_audio is on and subs_fallback is off.
 */
#include "mpv_version.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace ondeo::mpv {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Stops as soon as `at_most` words are found, so the rest of a long output is never scanned.
std::vector<std::string_view> split_words(std::string_view text, std::size_t at_most) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (words.size() < at_most) {
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i == text.size()) break;
    std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    words.push_back(text.substr(start, i - start));
  }
  return words;
}

// Unsigned decimal with an optional leading "+"; nothing else in the text.
std::optional<std::uint32_t> read_number(std::string_view text) {
  // std::from_chars refuses a leading "+", so it is dropped here. A "-" is still refused, and a
  // value too large for 32 bits fails as out of range.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

PlayerFeatures player_features(std::string_view version_output) {
  auto words = split_words(version_output, 2);
  if (words.size() < 2) return {};
  std::string_view version = words[1];
  while (version.starts_with('v')) version.remove_prefix(1);

  auto first_dot = version.find('.');
  if (first_dot == version.npos) return {};
  std::string_view rest = version.substr(first_dot + 1);
  auto major = read_number(version.substr(0, first_dot));
  // With no second dot, find gives npos and substr keeps the whole rest, so "0.35" reads as minor
  // 35. "0.35-git" fails, because "35-git" is not a plain number.
  auto minor = read_number(rest.substr(0, rest.find('.')));
  // Any major number above 0 counts as a current player with every feature.
  if (!major || !minor || *major > 0) return {};
  return PlayerFeatures{.matching_audio = *minor >= 35, .subs_fallback = *minor >= 36};
}

}  // namespace ondeo::mpv
