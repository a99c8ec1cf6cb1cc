// The disk side of store files: which names are allowed, reading a file,
// replacing it atomically with owner-only permissions, and keeping damaged
// files aside instead of losing them. Blocking calls; run on any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/store_format.h"

namespace ondeo::store {

// Letters, digits, ".", "_" and "-" only, not "." or "..", at most 200 bytes:
// a name can never leave the data directory.
bool is_valid_store_name(std::string_view name);

enum class FileState { Missing, Loaded, Damaged };

struct LoadedFile {
  FileState state = FileState::Missing;
  Json object;          // the file's entries when Loaded
  std::string problem;  // why the file was refused when Damaged
};

LoadedFile read_store_file(const std::filesystem::path& path);

// Renames a damaged file to "<name>.damaged-<UTC time>" in its folder and
// deletes all but the newest three such copies. Answers the new file name,
// or nothing when the file could not be moved.
std::optional<std::string> move_damaged_aside(const std::filesystem::path& path);

// Writes `bytes` to a temporary file beside `path` (mode 0600), flushes it to
// disk and renames it over `path`, so a crash leaves either the old or the new
// file whole. Creates the folder with mode 0700. Answers the system's error
// text on failure. `before_rename` lets tests interrupt the save just before
// the rename (return false to stop there).
std::optional<std::string> replace_file_atomically(const std::filesystem::path& path,
                                                   std::string_view bytes,
                                                   const std::function<bool()>& before_rename = {});

}  // namespace ondeo::store
