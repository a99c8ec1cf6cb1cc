// Helpers shared by the process-level tests of the external player.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "lib/command_table.h"

namespace ondeo::mpv {

struct RecordedEvent {
  std::string name;
  Json payload;
};

// Collects emitted events from any thread and lets a test wait for them.
class EventRecorder {
 public:
  EmitEvent emitter();

  // Waits until `done(events)` holds; false on time-out.
  bool wait_for(const std::function<bool(const std::vector<RecordedEvent>&)>& done,
                std::chrono::milliseconds timeout);

  std::vector<RecordedEvent> events() const;
  std::vector<Json> payloads(const std::string& name, const std::string& playback_id) const;
  // Waits for "mpv-ended" of `playback_id` and returns its `failed`, or
  // nothing on time-out.
  std::optional<bool> wait_for_end(const std::string& playback_id,
                                   std::chrono::milliseconds timeout);
  // Waits until `count` "mpv-progress" events of `playback_id` arrived.
  bool wait_for_progress(const std::string& playback_id, std::size_t count,
                         std::chrono::milliseconds timeout);

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<RecordedEvent> events_;
};

// Resource counts of this process, for leak checks.
int open_descriptor_count();
int thread_count();
// Children of this process that have ended but were never reaped.
int zombie_child_count();

// Polls `condition` every 20 ms until it holds or `timeout` passes.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// Sends one IPC command line to the player at `socket_path` and returns the
// first answer line (empty on failure).
std::string ipc_command(const std::string& socket_path, const Json& command);

}  // namespace ondeo::mpv
