/*
 * Implements the shared test helpers. EventRecorder stores every emitted event under one mutex and
 * wakes waiters through a condition variable; each wait helper rescans the whole list on every
 * wake-up. The free functions count this process's descriptors, threads and unreaped children from
 * /proc, poll a condition until a deadline, and send one command over the player's IPC socket.
 */
#include "test_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "mpv/ipc_socket.h"

namespace ondeo::mpv {

EmitEvent EventRecorder::emitter() {
  // The callback captures this, so the recorder must outlive anything still emitting; the lock
  // lets it run on any thread.
  return [this](std::string_view name, Json payload) {
    std::lock_guard lock(mutex_);
    events_.push_back({std::string(name), std::move(payload)});
    // Wakes every waiter after each new event so their predicates see it.
    changed_.notify_all();
  };
}

bool EventRecorder::wait_for(const std::function<bool(const std::vector<RecordedEvent>&)>& done,
                             std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The predicate runs under the lock, once at the start and again after each wake-up. The result
  // is the predicate's final value, which is false on time-out.
  return changed_.wait_for(lock, timeout, [&] { return done(events_); });
}

std::vector<RecordedEvent> EventRecorder::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

// Copies the list under the lock, then filters the copy; an event without playbackId counts as
// having an empty id.
std::vector<Json> EventRecorder::payloads(const std::string& name,
                                          const std::string& playback_id) const {
  std::vector<Json> found;
  for (const auto& event : events())
    if (event.name == name && event.payload.value("playbackId", "") == playback_id)
      found.push_back(event.payload);
  return found;
}

std::optional<bool> EventRecorder::wait_for_end(const std::string& playback_id,
                                                std::chrono::milliseconds timeout) {
  std::optional<bool> failed;
  wait_for(
      [&](const std::vector<RecordedEvent>& events) {
        // Every wake-up scans all events, and a later matching mpv-ended overwrites failed, so the
        // last one wins.
        for (const auto& e : events)
          if (e.name == "mpv-ended" && e.payload["playbackId"] == playback_id)
            failed = e.payload["failed"].get<bool>();
        return failed.has_value();
      },
      timeout);
  return failed;
}

bool EventRecorder::wait_for_progress(const std::string& playback_id, std::size_t count,
                                      std::chrono::milliseconds timeout) {
  return wait_for(
      [&](const std::vector<RecordedEvent>& events) {
        std::size_t seen = 0;
        for (const auto& e : events)
          if (e.name == "mpv-progress" && e.payload["playbackId"] == playback_id) ++seen;
        return seen >= count;
      },
      timeout);
}

int open_descriptor_count() {
  auto entries = std::filesystem::directory_iterator("/proc/self/fd");
  // Listing the directory opens it, which holds one descriptor of its own.
  return static_cast<int>(std::distance(entries, {})) - 1;  // minus the iterator's own
}

int thread_count() {
  auto entries = std::filesystem::directory_iterator("/proc/self/task");
  // There is one entry per thread of this process.
  return static_cast<int>(std::distance(entries, {}));
}

int zombie_child_count() {
  int zombies = 0;
  std::string self = std::to_string(::getpid());
  // Entries that are not processes have no stat file, so getline fails and they are skipped.
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (comm) state ppid ..."; comm may hold spaces, so read after its ')'.
    auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state, ppid;
    rest >> state >> ppid;
    // After the comm come the state and then the parent pid; Z marks a child that ended but was
    // not reaped.
    if (ppid == self && state == "Z") ++zombies;
  }
  return zombies;
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tried before the deadline check, so it runs at least once, even with a zero
  // timeout.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string ipc_command(const std::string& socket_path, const Json& command) {
  UniqueFd fd = connect_ipc_socket(socket_path);
  // If connecting, setting a 2 s receive timeout or sending the newline-ended command fails, the
  // result is an empty string.
  if (!fd || !set_receive_timeout(fd.get(), std::chrono::seconds(2)) ||
      !send_all(fd.get(), command.dump() + "\n"))
    return {};
  LineReader reader(fd.get());
  std::string line;
  while (reader.next(line) == LineReader::Result::Line) {
    // Lines containing "event" are notifications and are skipped, and the first other line is
    // taken as the answer. Any read result other than Line ends the loop with an empty string.
    if (line.find("\"event\"") == std::string::npos) return line;
  }
  return {};
}

}  // namespace ondeo::mpv
