// Client side of the player's JSON IPC socket: connect, send, read lines.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "lib/unique_fd.h"

namespace ondeo::mpv {

// A connected Unix stream socket (close-on-exec), or an empty handle.
UniqueFd connect_ipc_socket(const std::string& path);

bool set_receive_timeout(int fd, std::chrono::milliseconds timeout);

// Sends every byte, going on after partial writes and interrupted calls. A
// peer that went away gives false, never SIGPIPE.
bool send_all(int fd, std::string_view bytes);

// Splits what the socket delivers into lines, through an 8,192-byte buffer.
class LineReader {
 public:
  enum class Result {
    Line,   // `line` holds the next line, without "\n" or "\r\n"
    End,    // the peer closed the connection and every line was delivered
    Error,  // read failure, receive time-out, or a line beyond any sane size
  };

  explicit LineReader(int fd) : fd_(fd) {}
  Result next(std::string& line);

 private:
  static constexpr std::size_t kBufferSize = 8192;
  static constexpr std::size_t kMaxLineBytes = 1 << 20;

  int fd_;
  char buffer_[kBufferSize];
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool closed_ = false;
};

}  // namespace ondeo::mpv
