/*
 * Tests three pure helpers. The first builds the per-user data, cache, temp and log directories
 * from an injected environment lookup. The second picks a MIME type from the extension of a
 * request path. The third maps request paths to paths of embedded resources.
 */
#include <gtest/gtest.h>

#include <map>

#include "lib/asset_paths.h"
#include "lib/mime.h"
#include "lib/paths.h"

namespace ondeo {
namespace {

// Wraps a copy of the map as an EnvLookup, so each case controls exactly which variables exist. A
// missing name yields nullopt, while a variable set to "" stays an empty string.
EnvLookup env_of(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    auto found = vars.find(name);
    return found == vars.end() ? std::nullopt : std::optional(found->second);
  };
}

TEST(UserDirs, FollowXdgWhenAbsoluteElseHome) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string data, cache, temp;
  };
  // XDG values are used only when absolute, and a trailing slash is dropped ("/xdg/cache/" gives
  // "/xdg/cache/<id>"). Empty or relative values fall back to HOME, and TMPDIR replaces the
  // default /tmp.
  const Case cases[] = {
      {{{"HOME", "/home/ana"}},
       "/home/ana/.local/share/ch.mirsel.ondeo",
       "/home/ana/.cache/ch.mirsel.ondeo",
       "/tmp"},
      {{{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CACHE_HOME", "/xdg/cache/"}},
       "/xdg/data/ch.mirsel.ondeo",
       "/xdg/cache/ch.mirsel.ondeo",
       "/tmp"},
      {{{"HOME", "/home/ana/"}, {"XDG_DATA_HOME", "relative/data"}, {"XDG_CACHE_HOME", ""}},
       "/home/ana/.local/share/ch.mirsel.ondeo",
       "/home/ana/.cache/ch.mirsel.ondeo",
       "/tmp"},
      {{{"HOME", "/h"}, {"TMPDIR", "/run/user/1000"}},
       "/h/.local/share/ch.mirsel.ondeo",
       "/h/.cache/ch.mirsel.ondeo",
       "/run/user/1000"},
  };
  for (const auto& c : cases) {
    const UserDirs dirs = resolve_user_dirs(env_of(c.env));
    EXPECT_EQ(dirs.data, c.data);
    EXPECT_EQ(dirs.cache, c.cache);
    EXPECT_EQ(dirs.temp, c.temp);
    // The log directory is always expected inside data, so it follows whichever data root was
    // chosen.
    EXPECT_EQ(dirs.log, c.data + "/logs");
  }
}

TEST(Mime, TextCarriesCharsetAndUnknownIsBinary) {
  // Only the last extension counts and case is ignored (.MJS). Text types carry a charset. A dot
  // in a directory name, or a double extension such as .tar.gz, falls to the binary default.
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-abc.js", "text/javascript; charset=utf-8"},
      {"/assets/worker.MJS", "text/javascript; charset=utf-8"},
      {"/assets/index.css", "text/css; charset=utf-8"},
      {"/data.json", "application/json; charset=utf-8"},
      {"/logo.svg", "image/svg+xml; charset=utf-8"},
      {"/avatars/01.png", "image/png"},
      {"/fonts/inter.woff2", "font/woff2"},
      {"/engine.wasm", "application/wasm"},
      {"/favicon.ico", "image/x-icon"},
      {"/noextension", "application/octet-stream"},
      {"/dir.d/file", "application/octet-stream"},
      {"/archive.tar.gz", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(mime_type_for(path), type) << path;
}

TEST(Assets, RequestPathsMapToEmbeddedResources) {
  EXPECT_EQ(asset_resource_path("/"), "/ch/mirsel/ondeo/app/index.html");
  EXPECT_EQ(asset_resource_path(""), "/ch/mirsel/ondeo/app/index.html");
  EXPECT_EQ(asset_resource_path("/assets/a.js"), "/ch/mirsel/ondeo/app/assets/a.js");
  // Percent escapes are expected to be decoded, so %20 becomes a space in the resource path.
  EXPECT_EQ(asset_resource_path("/fonts/My%20Font.woff2"),
            "/ch/mirsel/ondeo/app/fonts/My Font.woff2");
}

}  // namespace
}  // namespace ondeo
