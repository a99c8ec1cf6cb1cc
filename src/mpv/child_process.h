// A started program, shared by whoever may kill it and the one thread that
// waits for it. The process is reaped only under the handle's lock, so a kill
// can never reach an unrelated process that reused the id.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "lib/unique_fd.h"

namespace ondeo::mpv {

class ChildProcess {
 public:
  // How the child's standard streams are connected; the rest go to /dev/null.
  struct Stdio {
    bool stdin_pipe = false;   // the parent keeps the write end
    bool stdout_pipe = false;  // the parent keeps the read end
  };

  struct Started {
    std::shared_ptr<ChildProcess> process;
    UniqueFd stdin_write;
    UniqueFd stdout_read;
  };

  // Starts `program` (a path, or a name looked up on PATH) with `args` after
  // the program name. The child gets default signal handling, an empty signal
  // mask and no descriptor of ours beyond its standard streams.
  // Returns nothing when the program cannot be started.
  static std::optional<Started> start(const std::string& program,
                                      const std::vector<std::string>& args, Stdio stdio);

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Kills and reaps a child nobody waited for, so none is left a zombie.
  ~ChildProcess();

  // Sends SIGKILL unless the process has already ended. False only when the
  // signal could not be sent.
  bool kill();

  // Blocks until the process ends and reaps it. Returns the wait status, or
  // nothing when waiting failed. Call from one thread only.
  std::optional<int> wait();

  // Like wait(), but gives up at `deadline` and then kills the process (and
  // reaps it). Returns the wait status when it ended by itself in time.
  std::optional<int> wait_until(std::chrono::steady_clock::time_point deadline);

 private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}

  std::mutex mutex_;
  const pid_t pid_;
  bool reaped_ = false;
};

}  // namespace ondeo::mpv
