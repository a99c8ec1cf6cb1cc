/*
 * Runs the program with "--version" and reads its standard output to the end, then waits for it to
 * exit, with both steps sharing one deadline. Only then is the text parsed. A failed start, a
 * timeout, a read error or no exit before the deadline gives the default features.
 */
#include "version_probe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "child_process.h"

namespace ondeo::mpv {
namespace {

// Output past this cap is still read but dropped, so the pipe keeps draining and the child can
// finish writing.
constexpr std::size_t kMaxVersionOutput = 64 * 1024;

// Reads `fd` to its end. False when the deadline passed first.
bool read_until_end(int fd, std::chrono::steady_clock::time_point deadline, std::string& out) {
  char buffer[4096];
  while (true) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The remaining time is rounded down to whole milliseconds, so under 1 ms counts as already
    // expired.
    if (left.count() <= 0) return false;
    pollfd waiting{fd, POLLIN, 0};
    int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 bytes is end of file and means success, while a read error means failure.
    if (got <= 0) return got == 0;
    if (out.size() < kMaxVersionOutput) out.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

PlayerFeatures probe_player_features(const std::string& program,
                                     std::chrono::milliseconds time_limit) {
  auto deadline = std::chrono::steady_clock::now() + time_limit;
  auto started = ChildProcess::start(program, {"--version"}, {.stdout_pipe = true});
  if (!started) return {};
  std::string output;
  bool complete = read_until_end(started->stdout_read.get(), deadline, output);
  // The read end is closed before the wait, so a child still writing after a timeout gets a write
  // error instead of blocking on a full pipe.
  started->stdout_read.reset();
  if (!started->process->wait_until(deadline) || !complete) return {};
  return player_features(output);
}

}  // namespace ondeo::mpv
