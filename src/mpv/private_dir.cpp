#include "private_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "lib/unique_fd.h"
#include "socket_name.h"

namespace ondeo::mpv {

std::optional<std::filesystem::path> ensure_private_directory(
    const std::filesystem::path& temp_dir) {
  std::error_code ignored;
  std::filesystem::create_directories(temp_dir, ignored);
  uid_t uid = ::getuid();
  std::filesystem::path dir = temp_dir / private_directory_name(uid);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;

  // Checked through a descriptor opened without following links, so the
  // checked directory is the one whose bits are fixed.
  UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid)
    return std::nullopt;
  if ((info.st_mode & 077) != 0 && ::fchmod(fd.get(), 0700) != 0) return std::nullopt;
  return dir;
}

}  // namespace ondeo::mpv
