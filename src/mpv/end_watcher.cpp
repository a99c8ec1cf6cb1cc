#include "end_watcher.h"

#include <sys/wait.h>

namespace ondeo::mpv {
namespace {

void forget_if_current(PlayerShared& shared, const ChildProcess& process) {
  PlayerLock lock(shared.state);
  if (lock.poisoned()) return;
  auto& player = lock.player();
  // Compared by process, not only by playback id: a later launch that reused
  // the id must not be taken for this one.
  if (player && player->process.get() == &process) lock.take_player()->process->kill();
}

}  // namespace

void run_end_watcher(std::shared_ptr<PlayerShared> shared, std::string playback_id,
                     std::shared_ptr<ChildProcess> process) {
  try {
    std::optional<int> status = process->wait();
    bool failed = !(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    forget_if_current(*shared, *process);
    shared->emit("mpv-ended", Json{{"playbackId", playback_id}, {"failed", failed}});
  } catch (...) {
    // Nothing may escape a thread.
  }
}

}  // namespace ondeo::mpv
