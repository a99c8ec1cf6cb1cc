/*
 * Picks a content type for an embedded file from its extension, lowercased and looked up in a
 * fixed table by linear scan. Rows marked as text get "; charset=utf-8" appended, and anything
 * unmatched is served as application/octet-stream.
 */
#include "mime.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace ondeo {
namespace {

struct MimeRow {
  std::string_view extension;
  std::string_view type;
  // Whether the type gets the UTF-8 charset suffix.
  bool text;
};

constexpr std::array kMimeTable{
    MimeRow{"html", "text/html", true},
    MimeRow{"htm", "text/html", true},
    MimeRow{"js", "text/javascript", true},
    MimeRow{"mjs", "text/javascript", true},
    MimeRow{"css", "text/css", true},
    MimeRow{"json", "application/json", true},
    MimeRow{"map", "application/json", true},
    MimeRow{"webmanifest", "application/manifest+json", true},
    MimeRow{"txt", "text/plain", true},
    MimeRow{"svg", "image/svg+xml", true},
    MimeRow{"xml", "application/xml", true},
    MimeRow{"png", "image/png", false},
    MimeRow{"jpg", "image/jpeg", false},
    MimeRow{"jpeg", "image/jpeg", false},
    MimeRow{"gif", "image/gif", false},
    MimeRow{"webp", "image/webp", false},
    MimeRow{"avif", "image/avif", false},
    MimeRow{"ico", "image/x-icon", false},
    MimeRow{"woff", "font/woff", false},
    MimeRow{"woff2", "font/woff2", false},
    MimeRow{"ttf", "font/ttf", false},
    MimeRow{"otf", "font/otf", false},
    MimeRow{"wasm", "application/wasm", false},
    MimeRow{"mp3", "audio/mpeg", false},
    MimeRow{"mp4", "video/mp4", false},
    MimeRow{"webm", "video/webm", false},
};

// Takes only the text after the last dot of the last path segment. "a.d/file" has no such dot and
// gives an empty string, "App.JS" gives "js", and a trailing dot also gives an empty string.
std::string lowercase_extension(std::string_view path) {
  auto slash = path.rfind('/');
  auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(name.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

std::string mime_type_for(std::string_view path) {
  const auto ext = lowercase_extension(path);
  // The first matching row wins; an empty extension matches no row and falls through to the
  // default.
  for (const auto& row : kMimeTable) {
    if (row.extension != ext) continue;
    std::string type(row.type);
    if (row.text) type += "; charset=utf-8";
    return type;
  }
  return "application/octet-stream";
}

}  // namespace ondeo
