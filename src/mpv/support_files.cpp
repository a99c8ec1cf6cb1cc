#include "support_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "lib/unique_fd.h"

namespace ondeo::mpv {
namespace {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<std::string> write_support_file(const std::filesystem::path& directory,
                                              std::string_view name, std::string_view contents) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) return std::nullopt;

  // A player starting right now must never read a half-written file, so the
  // new copy is written beside the old one and renamed over it.
  std::string final_path = (directory / name).string();
  std::string temp_path = final_path + ".XXXXXX";
  UniqueFd fd(::mkostemp(temp_path.data(), O_CLOEXEC));
  if (!fd) return std::nullopt;
  bool written = ::fchmod(fd.get(), 0644) == 0 && write_all(fd.get(), contents);
  written = ::close(fd.release()) == 0 && written;
  if (!written || std::rename(temp_path.c_str(), final_path.c_str()) != 0) {
    ::unlink(temp_path.c_str());
    return std::nullopt;
  }
  return final_path;
}

}  // namespace ondeo::mpv
