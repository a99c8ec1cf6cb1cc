// Small blocking file helpers for the update steps (worker threads only).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace ondeo::update {

// Writes every byte, retrying short writes; false on any error.
bool write_all(int fd, const std::uint8_t* data, std::size_t length);

// The whole file, or nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path);

// Creates or truncates `path` (0666 before the umask), writes `data` and
// flushes it to the disk; false on any error.
bool write_whole_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& data);

}  // namespace ondeo::update
