/*
 * check_stream_url rejects control characters and blanks at either end, then reads and lowercases
 * the scheme. If "//" follows, it hands the authority to check_authority, which strips any
 * userinfo, splits host from port (keeping a bracketed IPv6 literal whole) and checks each part.
 * The result is Invalid for a malformed address, Unsupported for a well-formed one with another
 * scheme or no host, and Accepted otherwise.
 */
#include "stream_url.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace ondeo::mpv {
namespace {

constexpr std::array kPlayableSchemes = {"http", "https", "rtsp", "rtmp", "rtp", "udp"};

// Schemes whose addresses always carry a non-empty host, so an empty one is a
// malformed address rather than an address without a host.
bool host_is_mandatory(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool is_scheme_char(unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }

bool is_forbidden_in_host(unsigned char c) {
  return c == ' ' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '|' || c == '[' ||
         c == ']' || c == '@';
}

bool is_valid_port(std::string_view port) {
  if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  // Leading zeros are stripped, so "00080" is compared as "80". An all-zero or empty port becomes
  // empty and is valid. "65536" has five digits and sorts above "65535" as text, so it is refused.
  port.remove_prefix(std::min(port.size(), port.find_first_not_of('0')));
  return port.size() < 5 || (port.size() == 5 && port <= "65535");
}

bool is_valid_ipv6_literal(std::string_view inside) {
  // Only the characters are checked: hex digits, colons and dots, with at least one colon.
  return !inside.empty() && inside.find_first_not_of("0123456789abcdefABCDEF:.") == inside.npos &&
         inside.find(':') != inside.npos;
}

// Splits "[userinfo@]host[:port]" and checks it. Sets `has_host`.
bool check_authority(std::string_view authority, bool& has_host) {
  // The last "@" ends the userinfo, so in "a@b@host" the host is "host".
  if (auto at = authority.rfind('@'); at != authority.npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close == authority.npos) return false;
    if (!is_valid_ipv6_literal(authority.substr(1, close - 1))) return false;
    host = authority.substr(0, close + 1);
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      port = rest.substr(1);
    }
  } else if (auto colon = authority.rfind(':'); colon != authority.npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    // An unbracketed host that still holds a colon, as in "::1:80", is refused.
    if (host.find(':') != host.npos) return false;
  }
  if (!is_valid_port(port)) return false;
  // A bracketed host skips the forbidden-character check, because its inside was already checked.
  bool bracketed = !host.empty() && host.front() == '[';
  if (!bracketed && std::any_of(host.begin(), host.end(),
                                [](unsigned char c) { return is_forbidden_in_host(c); }))
    return false;
  has_host = !host.empty();
  return true;
}

}  // namespace

StreamUrlCheck check_stream_url(std::string_view url) {
  if (url.empty() || url.front() == ' ' || url.back() == ' ') return StreamUrlCheck::Invalid;
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return is_control(c); }))
    return StreamUrlCheck::Invalid;

  auto colon = url.find(':');
  // A scheme must start with a letter, so ":x" and "1http:" are invalid.
  if (colon == url.npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
    return StreamUrlCheck::Invalid;
  std::string scheme;
  for (unsigned char c : url.substr(0, colon)) {
    if (!is_scheme_char(c)) return StreamUrlCheck::Invalid;
    scheme.push_back(static_cast<char>(std::tolower(c)));
  }

  std::string_view rest = url.substr(colon + 1);
  bool has_host = false;
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (!check_authority(authority, has_host)) return StreamUrlCheck::Invalid;
  }
  bool playable =
      std::find(kPlayableSchemes.begin(), kPlayableSchemes.end(), scheme) != kPlayableSchemes.end();
  if (playable && !has_host && host_is_mandatory(scheme)) return StreamUrlCheck::Invalid;
  if (!playable || !has_host) return StreamUrlCheck::Unsupported;
  return StreamUrlCheck::Accepted;
}

}  // namespace ondeo::mpv
