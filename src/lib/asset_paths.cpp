/*
 * Maps a request path onto the embedded resource tree: an empty path or "/" becomes the fallback
 * page, a leading slash is ensured, and percent-escapes are decoded.
 */
#include "asset_paths.h"

#include <glib.h>

#include "gobject_ptr.h"

namespace ondeo {
namespace {

constexpr std::string_view kResourceRoot = "/ch/mirsel/ondeo/app";

}  // namespace

std::string asset_resource_path(std::string_view request_path) {
  std::string path(request_path);
  if (path.empty() || path == "/") path = std::string(kFallbackPage);
  if (path.front() != '/') path.insert(path.begin(), '/');
  GCharPtr unescaped(g_uri_unescape_string(path.c_str(), nullptr));
  // When decoding fails (a null result), the undecoded path is used as is.
  return std::string(kResourceRoot) + (unescaped ? unescaped.get() : path.c_str());
}

}  // namespace ondeo
