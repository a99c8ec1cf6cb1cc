#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace ondeo::mpv {
namespace {

// posix_spawn attributes and file actions with their destroy calls.
struct SpawnSetup {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  SpawnSetup() {
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

struct Pipe {
  UniqueFd read;
  UniqueFd write;
};

std::optional<Pipe> make_pipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

// Points `target` at `pipe_end`, or at /dev/null when there is no pipe.
void connect_stream(posix_spawn_file_actions_t& actions, int target, const UniqueFd* pipe_end,
                    int null_flags) {
  if (pipe_end)
    posix_spawn_file_actions_adddup2(&actions, pipe_end->get(), target);
  else
    posix_spawn_file_actions_addopen(&actions, target, "/dev/null", null_flags, 0);
}

}  // namespace

std::optional<ChildProcess::Started> ChildProcess::start(const std::string& program,
                                                         const std::vector<std::string>& args,
                                                         Stdio stdio) {
  std::optional<Pipe> in, out;
  if (stdio.stdin_pipe && !(in = make_pipe())) return std::nullopt;
  if (stdio.stdout_pipe && !(out = make_pipe())) return std::nullopt;

  SpawnSetup setup;
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&setup.attr, &signals);
  // The host may ignore SIGPIPE and others; the player must not inherit that.
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&setup.attr, &signals);
  posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  connect_stream(setup.actions, STDIN_FILENO, in ? &in->read : nullptr, O_RDONLY);
  connect_stream(setup.actions, STDOUT_FILENO, out ? &out->write : nullptr, O_WRONLY);
  connect_stream(setup.actions, STDERR_FILENO, nullptr, O_WRONLY);
  // Descriptors the host's libraries opened without close-on-exec stay ours.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (::posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), environ) != 0)
    return std::nullopt;

  Started started;
  started.process = std::shared_ptr<ChildProcess>(new ChildProcess(pid));
  if (in) started.stdin_write = std::move(in->write);
  if (out) started.stdout_read = std::move(out->read);
  return started;
}

ChildProcess::~ChildProcess() {
  if (reaped_) return;
  ::kill(pid_, SIGKILL);
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

bool ChildProcess::kill() {
  std::lock_guard lock(mutex_);
  if (reaped_) return true;
  return ::kill(pid_, SIGKILL) == 0;
}

std::optional<int> ChildProcess::wait() {
  // Wait without reaping: until the process is reaped under the lock its id
  // stays taken, so a concurrent kill() cannot hit another process.
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0) {
    if (errno == EINTR) continue;
    // Someone else reaped it (ECHILD): nothing is left to kill or to wait for.
    std::lock_guard lock(mutex_);
    reaped_ = true;
    return std::nullopt;
  }
  std::lock_guard lock(mutex_);
  int status = 0;
  pid_t reaped;
  while ((reaped = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
  }
  reaped_ = true;
  if (reaped != pid_) return std::nullopt;
  return status;
}

std::optional<int> ChildProcess::wait_until(std::chrono::steady_clock::time_point deadline) {
  using namespace std::chrono_literals;
  while (std::chrono::steady_clock::now() < deadline) {
    std::unique_lock lock(mutex_);
    int status = 0;
    pid_t reaped = ::waitpid(pid_, &status, WNOHANG);
    if (reaped == pid_) {
      reaped_ = true;
      return status;
    }
    if (reaped < 0 && errno != EINTR) {
      reaped_ = true;
      return std::nullopt;
    }
    lock.unlock();
    std::this_thread::sleep_for(10ms);
  }
  kill();
  wait();
  return std::nullopt;
}

}  // namespace ondeo::mpv
