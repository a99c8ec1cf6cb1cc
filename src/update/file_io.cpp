/*
 * Blocking POSIX helpers for the update steps: exact writes, whole-file reads and whole-file
 * writes flushed to disk, each reporting failure as false or nothing.
 */
#include "update/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "lib/unique_fd.h"

namespace ondeo::update {

bool write_all(int fd, const std::uint8_t* data, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write counts as failure, so the loop cannot spin forever.
    if (n <= 0) return false;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (!fd || ::fstat(fd.get(), &info) != 0) return std::nullopt;
  std::vector<std::uint8_t> data;
  // The size is only a capacity hint; reading continues to end of file, so a file that changes
  // size is still read whole.
  data.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return data;
    data.insert(data.end(), buffer, buffer + n);
  }
}

bool write_whole_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& data) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  // Short-circuits in order: the data is synced to disk before close, and a failed close also
  // fails the write.
  return fd && write_all(fd.get(), data.data(), data.size()) && ::fsync(fd.get()) == 0 &&
         fd.close();
}

}  // namespace ondeo::update
