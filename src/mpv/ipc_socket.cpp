/*
 * Thin POSIX wrappers for the player's IPC socket. LineReader keeps the received bytes still
 * unread between start_ and end_ in its buffer and builds lines from them. It calls recv again
 * only once that window is used up.
 */
#include "ipc_socket.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

namespace ondeo::mpv {

UniqueFd connect_ipc_socket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An empty path, or one with no room left for the NUL, gives an empty handle; the memcpy copies
  // the NUL as well.
  if (path.empty() || path.size() >= sizeof address.sun_path) return {};
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return {};
  int result;
  // connect is retried when a signal interrupts it.
  while ((result = ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address)) <
             0 &&
         errno == EINTR) {
  }
  if (result != 0) return {};
  return fd;
}

bool set_receive_timeout(int fd, std::chrono::milliseconds timeout) {
  timeval tv{};
  // Splits milliseconds into seconds and microseconds: 1500 ms gives tv_sec 1 and tv_usec 500000.
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  return ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0;
}

bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    // A send of zero bytes counts as failure, so the loop cannot spin on a socket that accepts
    // nothing.
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

LineReader::Result LineReader::next(std::string& line) {
  line.clear();
  while (true) {
    const char* begin = buffer_ + start_;
    const char* newline = static_cast<const char*>(std::memchr(begin, '\n', end_ - start_));
    std::size_t take = newline ? static_cast<std::size_t>(newline - begin) : end_ - start_;
    line.append(begin, take);
    start_ += take;
    if (newline) {
      ++start_;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return Result::Line;
    }
    // Checked only once the buffer is used up, so a line can exceed kMaxLineBytes by less than one
    // buffer before Error.
    if (line.size() > kMaxLineBytes) return Result::Error;
    // After the peer closes, a final line with no newline is still returned as Line; the next call
    // then gives End.
    if (closed_) return line.empty() ? Result::End : Result::Line;

    // Everything buffered has been consumed, so the buffer restarts at zero before the next recv.
    start_ = end_ = 0;
    ssize_t got = ::recv(fd_, buffer_, kBufferSize, 0);
    if (got < 0 && errno == EINTR) continue;
    // A receive time-out set through SO_RCVTIMEO makes recv fail with EAGAIN, which lands here as
    // Error.
    if (got < 0) return Result::Error;
    if (got == 0)
      closed_ = true;
    else
      end_ = static_cast<std::size_t>(got);
  }
}

}  // namespace ondeo::mpv
