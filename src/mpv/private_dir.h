// The per-user directory that holds the player's IPC sockets.
#pragma once

#include <filesystem>
#include <optional>

namespace ondeo::mpv {

// Creates (0700) or checks `temp_dir`/"ondeo-mpv-<uid>". It must be a real
// directory owned by this user that nobody else can enter; a directory of ours
// with looser bits is tightened. Returns its path, or nothing when no safe
// directory can be had (for example another user planted one under that name).
std::optional<std::filesystem::path> ensure_private_directory(
    const std::filesystem::path& temp_dir);

}  // namespace ondeo::mpv
