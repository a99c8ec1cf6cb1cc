/*
 * Works out the per-user directories from an environment lookup passed in, so resolve_user_dirs
 * can run against any environment. user_dirs resolves them once, from the real environment, on
 * first use.
 */
#include "paths.h"

#include <glib.h>
#include <glib/gstdio.h>

#include "identity.h"

namespace ondeo {
namespace {

std::string join(const std::string& base, std::string_view leaf) {
  // No slash is added after a trailing one; an empty base yields the leaf alone.
  if (base.empty() || base.back() == '/') return base + std::string(leaf);
  return base + "/" + std::string(leaf);
}

std::string base_dir(const EnvLookup& env, const char* xdg_var, std::string_view home_suffix) {
  if (auto xdg = env(xdg_var); xdg && !xdg->empty() && xdg->front() == '/') return *xdg;
  auto home = env("HOME");
  // Without HOME the password database is the last resort, as every desktop program does.
  std::string home_dir = home && !home->empty() ? *home : std::string(g_get_home_dir());
  // With no XDG_DATA_HOME and HOME=/home/u this gives "/home/u/.local/share", which is then joined
  // with the identifier.
  return join(home_dir, home_suffix);
}

}  // namespace

UserDirs resolve_user_dirs(const EnvLookup& env) {
  UserDirs dirs;
  dirs.data = join(base_dir(env, "XDG_DATA_HOME", ".local/share"), identity::kIdentifier);
  dirs.cache = join(base_dir(env, "XDG_CACHE_HOME", ".cache"), identity::kIdentifier);
  dirs.log = join(dirs.data, "logs");
  auto tmp = env("TMPDIR");
  dirs.temp = tmp && !tmp->empty() ? *tmp : std::string("/tmp");
  return dirs;
}

const UserDirs& user_dirs() {
  // The static is initialised once, even across threads; later environment changes are not seen.
  static const UserDirs dirs = resolve_user_dirs([](const std::string& name) {
    const char* value = g_getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  });
  return dirs;
}

bool ensure_directory(const std::string& path) {
  // Also succeeds when the directory already exists; the mode applies only to directories it
  // creates.
  return g_mkdir_with_parents(path.c_str(), 0700) == 0;
}

}  // namespace ondeo
