// The host's one piece of native state: the running external player, behind
// a lock shared by the commands, the end watchers and the progress pollers.
#pragma once

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "child_process.h"
#include "lib/command_table.h"
#include "lib/unique_fd.h"

namespace ondeo::mpv {

struct RunningPlayer {
  std::string playback_id;
  std::shared_ptr<ChildProcess> process;  // shared with the launch's end watcher
  UniqueFd stdin_pipe;                    // write end; nothing is ever written
};

struct PlayerState {
  std::mutex mutex;
  // Notified whenever `player` changes, so pollers of a replaced player end
  // without waiting for their next poll.
  std::condition_variable changed;
  // Set when a holder failed while holding the lock: the record may be half
  // updated, so the commands refuse to work on it from then on.
  bool poisoned = false;
  std::optional<RunningPlayer> player;
};

// Holds the state's lock; poisons the state if the scope is left by an
// exception.
class PlayerLock {
 public:
  explicit PlayerLock(PlayerState& state)
      : state_(state), lock_(state.mutex), exceptions_(std::uncaught_exceptions()) {}
  ~PlayerLock() {
    if (std::uncaught_exceptions() > exceptions_) state_.poisoned = true;
  }
  PlayerLock(const PlayerLock&) = delete;
  PlayerLock& operator=(const PlayerLock&) = delete;

  bool poisoned() const { return state_.poisoned; }
  std::optional<RunningPlayer>& player() { return state_.player; }
  std::unique_lock<std::mutex>& lock() { return lock_; }

  // Takes the record out and wakes the pollers.
  std::optional<RunningPlayer> take_player() {
    std::optional<RunningPlayer> taken = std::move(state_.player);
    state_.player.reset();
    state_.changed.notify_all();
    return taken;
  }

 private:
  PlayerState& state_;
  std::unique_lock<std::mutex> lock_;
  int exceptions_;
};

// Everything a launch's threads share with the commands; kept alive by those
// threads after the commands' owner is gone.
struct PlayerShared {
  PlayerState state;
  EmitEvent emit;

  // Launch threads (pollers and end watchers) not yet finished; guarded by
  // state.mutex.
  int running_threads = 0;
  std::condition_variable threads_finished;

  void thread_started() {
    std::lock_guard lock(state.mutex);
    ++running_threads;
  }
  void thread_finished() {
    std::lock_guard lock(state.mutex);
    if (--running_threads == 0) threads_finished.notify_all();
  }
};

}  // namespace ondeo::mpv
