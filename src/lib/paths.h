// Per-user locations of the application, from the XDG environment.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace ondeo {

// Looks up an environment variable; empty optional when unset.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

struct UserDirs {
  std::string data;   // store files
  std::string cache;  // player support files, web view cache
  std::string log;    // rotated log file
  std::string temp;   // player IPC socket
};

// Pure: resolves the directories without touching the file system.
// XDG_DATA_HOME / XDG_CACHE_HOME count only when absolute; otherwise HOME's
// ".local/share" / ".cache". Each is joined with the application identifier.
UserDirs resolve_user_dirs(const EnvLookup& env);

// The directories of this process (from its environment).
const UserDirs& user_dirs();

// Creates `path` and its parents (mode 0700). Returns false on failure.
bool ensure_directory(const std::string& path);

}  // namespace ondeo
