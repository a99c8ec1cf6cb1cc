/*
 * Reads, replaces and sets aside store files on disk using POSIX calls and a few GLib helpers.
 * read_store_file loads a whole file into memory and hands it to read_store_document. An absent
 * file becomes Missing, and any open, read or parse failure becomes Damaged.
 * replace_file_atomically writes a fresh mkstemp file beside the target, syncs it, renames it over
 * the target and then syncs the folder. move_damaged_aside renames a bad file under a timestamped
 * name and prunes older copies. Temporary and damaged names both begin with the target's file
 * name, so names_with_prefix can find them for cleanup.
 */
#include "store/store_files.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

namespace ondeo::store {
namespace fs = std::filesystem;
namespace {

constexpr size_t kMaxNameLength = 200;
// move_damaged_aside keeps this many timestamped copies of a damaged file and unlinks any older
// ones.
constexpr size_t kDamagedCopiesKept = 3;

// Owns one file descriptor.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and reports the close's own error (a late write error may show here).
  int reset() {
    int rc = 0;
    if (fd_ >= 0) rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

std::string system_error_text(int error) { return g_strerror(error); }

// Loops because write may accept fewer bytes than asked. EINTR retries, and any other error
// returns false with errno still set for the caller to report.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Sorts in time order because every field is fixed width: 20240309T200512.123Z.
std::string utc_stamp() {
  auto now = std::chrono::system_clock::now();
  auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buf[40];
  size_t n = std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &utc);
  // strftime writes 15 characters here, so the 5-character ".mmmZ" suffix lands right after them,
  // and 21 bytes with the terminator fit easily in buf.
  std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(millis));
  return buf;
}

// Names in `dir` starting with `prefix`, sorted.
std::vector<std::string> names_with_prefix(const fs::path& dir, std::string_view prefix) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code form yields no entries instead of throwing when the folder cannot be read, so
  // cleanup simply finds nothing.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The leading dot hides the file. For example, data/settings.json gives the prefix
// ".settings.json.tmp-".
std::string temp_prefix(const fs::path& path) { return "." + path.filename().string() + ".tmp-"; }

}  // namespace

bool is_valid_store_name(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return g_ascii_isalnum(c) || c == '.' || c == '_' || c == '-'; });
}

LoadedFile read_store_file(const fs::path& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ENOENT) return {FileState::Missing, {}, {}};
    return {FileState::Damaged, {}, system_error_text(errno)};
  }
  std::string bytes;
  // Read straight into a buffer of the file's size (a saved catalog is ~100 MB); it still
  // grows should the file grow meanwhile.
  struct stat st {};
  std::size_t filled = 0;
  // The extra byte lets a file of exactly its stat size finish without doubling: a 100-byte file
  // fills 100 bytes, and the next read returns 0 into the one spare byte. An empty file, or one
  // whose fstat fails, starts at 64 KiB instead.
  bytes.resize(::fstat(fd.get(), &st) == 0 && st.st_size > 0 ? st.st_size + 1 : 64 * 1024);
  while (true) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    ssize_t n = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {FileState::Damaged, {}, system_error_text(errno)};
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  bytes.resize(filled);
  ReadResult parsed = read_store_document(bytes);
  if (!parsed.ok) return {FileState::Damaged, {}, std::move(parsed.error)};
  return {FileState::Loaded, std::move(parsed.object), {}};
}

std::optional<std::string> move_damaged_aside(const fs::path& path) {
  struct stat st {};
  // lstat rather than stat, so a symlink or anything other than a regular file stays where it is
  // and is reported as not moved.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string prefix = path.filename().string() + ".damaged-";
  std::string target = prefix + utc_stamp();
  if (::rename(path.c_str(), (path.parent_path() / target).c_str()) != 0) return std::nullopt;
  auto copies = names_with_prefix(path.parent_path(), prefix);
  // Stamps sort by time, so the list is oldest first. With 5 copies, i takes 0 and 1, which
  // removes the two oldest and keeps 3. Unlink failures are ignored.
  for (size_t i = 0; i + kDamagedCopiesKept < copies.size(); ++i)
    ::unlink((path.parent_path() / copies[i]).c_str());
  return target;
}

std::optional<std::string> replace_file_atomically(const fs::path& path, std::string_view bytes,
                                                   const std::function<bool()>& before_rename) {
  fs::path dir = path.parent_path();
  if (dir.empty() || path.filename().empty()) return "invalid store path";
  // Mode 0700 applies only to folders this call creates.
  if (g_mkdir_with_parents(dir.c_str(), 0700) != 0) return system_error_text(errno);
  ::chmod(dir.c_str(), 0700);  // an older, looser folder of ours is tightened

  // Saves of one file run one at a time, so any temporary file left for this
  // name is from an interrupted earlier run.
  for (const auto& stale : names_with_prefix(dir, temp_prefix(path)))
    ::unlink((dir / stale).c_str());

  std::string temp = (dir / (temp_prefix(path) + "XXXXXX")).string();
  // g_mkstemp_full replaces the XXXXXX with a unique suffix. Mode 0600 makes the content
  // owner-only from the first byte written.
  UniqueFd fd(g_mkstemp_full(temp.data(), O_RDWR | O_CLOEXEC, 0600));
  if (!fd.valid()) return system_error_text(errno);
  auto give_up = [&](int error) {
    fd.reset();
    ::unlink(temp.c_str());
    return system_error_text(error);
  };
  // The data is synced before the rename, so the name never points at a file whose contents are
  // not yet on disk.
  if (!write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0) return give_up(errno);
  if (fd.reset() != 0) return give_up(errno);
  // On this return the temporary file stays on disk; the stale-temporary sweep at the start of the
  // next save of this path removes it.
  if (before_rename && !before_rename()) return "save interrupted";
  if (::rename(temp.c_str(), path.c_str()) != 0) return give_up(errno);
  // Makes the rename itself durable.
  UniqueFd dir_fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A failed folder sync is not reported, because the new file is already in place under its name.
  if (dir_fd.valid()) ::fsync(dir_fd.get());
  return std::nullopt;
}

}  // namespace ondeo::store
