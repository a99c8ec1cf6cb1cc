#include "progress_poller.h"

#include <unistd.h>

#include <algorithm>

#include "address_handover.h"
#include "ipc_socket.h"
#include "progress_parser.h"

namespace ondeo::mpv {
namespace {

using Clock = std::chrono::steady_clock;

// Waits until `deadline`. False as soon as the running record no longer holds
// `playback_id` (or the lock is poisoned): the launch is over.
bool still_running_at(PlayerShared& shared, const std::string& playback_id,
                      Clock::time_point deadline) {
  PlayerState& state = shared.state;
  std::unique_lock lock(state.mutex);
  auto ended = [&] {
    return state.poisoned || !state.player || state.player->playback_id != playback_id;
  };
  return !state.changed.wait_until(lock, deadline, ended);
}

bool read_loadfile_answer(int fd) {
  LineReader reader(fd);
  std::string line;
  while (reader.next(line) == LineReader::Result::Line) {
    if (auto accepted = loadfile_answer(line)) return *accepted;
  }
  return false;
}

enum class Handover { Done, Failed, LaunchOver };

Handover hand_over_address(PollerLaunch& launch) {
  auto deadline = Clock::now() + launch.timings.handover_limit;
  while (true) {
    if (UniqueFd fd = connect_ipc_socket(launch.socket_path)) {
      bool accepted = set_receive_timeout(fd.get(), launch.timings.receive_timeout) &&
                      send_all(fd.get(), loadfile_request(launch.url)) &&
                      read_loadfile_answer(fd.get());
      return accepted ? Handover::Done : Handover::Failed;
    }
    auto now = Clock::now();
    if (now >= deadline) return Handover::Failed;
    auto retry_at = std::min(now + launch.timings.handover_retry, deadline);
    if (!still_running_at(*launch.shared, launch.playback_id, retry_at))
      return Handover::LaunchOver;
  }
}

// One poll: connect, ask the four properties, read the answers.
std::optional<ProgressReport> poll_once(const std::string& socket_path,
                                        std::chrono::milliseconds receive_timeout) {
  UniqueFd fd = connect_ipc_socket(socket_path);
  if (!fd || !set_receive_timeout(fd.get(), receive_timeout) ||
      !send_all(fd.get(), kProgressRequest))
    return std::nullopt;
  LineReader reader(fd.get());
  ProgressPoll poll;
  std::string line;
  while (true) {
    switch (reader.next(line)) {
      case LineReader::Result::Error:
        return std::nullopt;
      case LineReader::Result::End:
        return poll.report();
      case LineReader::Result::Line:
        switch (poll.take_line(line)) {
          case ProgressPoll::Step::Garbled:
            return std::nullopt;
          case ProgressPoll::Step::Complete:
            return poll.report();
          case ProgressPoll::Step::KeepReading:
            break;
        }
    }
  }
}

void poll_until_launch_over(PollerLaunch& launch) {
  Handover handover = hand_over_address(launch);
  std::fill(launch.url.begin(), launch.url.end(), '\0');
  launch.url.clear();
  if (handover == Handover::LaunchOver) return;
  if (handover == Handover::Failed) {
    // A player that never got its address would sit idle and invisible: end
    // it, and let its end watcher report the failure.
    if (auto process = launch.process.lock()) process->kill();
  }

  while (still_running_at(*launch.shared, launch.playback_id,
                          Clock::now() + launch.timings.poll_period)) {
    if (auto report = poll_once(launch.socket_path, launch.timings.receive_timeout))
      launch.shared->emit("mpv-progress", progress_payload(launch.playback_id, *report));
  }
}

}  // namespace

void run_progress_poller(PollerLaunch launch) {
  try {
    poll_until_launch_over(launch);
  } catch (...) {
    // Nothing may escape a thread; the launch simply gets no more reports.
  }
  ::unlink(launch.socket_path.c_str());
}

}  // namespace ondeo::mpv
