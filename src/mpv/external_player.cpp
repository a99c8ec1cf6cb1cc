/*
 * Implements ExternalPlayer. play() checks the stream address, then launch() holds the shared
 * player lock while it kills any previous player, picks the program, probes its features once,
 * writes the support files, puts the IPC socket in a private directory, starts the process and
 * records it. Once the lock is released, start_threads() starts the end watcher and then the
 * progress poller, each on a detached thread counted in the shared state, which wait_for_threads()
 * waits on. stop() takes the record and kills its process, and the end watcher reports the end.
 */
#include <sys/un.h>
#include <unistd.h>

#include <system_error>
#include <thread>

#include "end_watcher.h"
#include "mpv.h"
#include "player_state.h"
#include "private_dir.h"
#include "progress_poller.h"
#include "socket_name.h"
#include "stream_url.h"
#include "support_files.h"
#include "version_probe.h"

namespace ondeo {

// Reads the executable's path from Linux's /proc; lexically_normal folds the ".." without touching
// the filesystem, so the resulting directory need not exist.
std::filesystem::path default_resource_dir() {
  std::error_code error;
  auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || executable.empty()) return {};
  return (executable.parent_path() / ".." / "lib" / "ondeo").lexically_normal();
}

namespace mpv {
namespace {

constexpr const char* kLaunchFailed = "Unable to launch mpv. Check that mpv is installed.";

// The bundled player is used only when it is a regular file; a stat error counts as absent.
// Otherwise the bare name makes posix_spawnp search PATH.
std::string choose_program(const std::filesystem::path& resource_dir) {
  if (!resource_dir.empty()) {
    std::error_code error;
    auto bundled = resource_dir / "mpv" / "mpv";
    if (std::filesystem::is_regular_file(bundled, error)) return bundled.string();
  }
  return "mpv";
}

// sun_path must also hold the terminating NUL, so a path exactly as long as sun_path is refused.
bool fits_socket_address(const std::string& path) {
  return path.size() < sizeof(sockaddr_un{}.sun_path);
}

// Runs `body` on a detached thread counted in `shared.running_threads`.
template <typename Body>
bool start_detached(const std::shared_ptr<PlayerShared>& shared, Body body) {
  // The counter goes up before the thread exists, so wait_for_threads() cannot see zero while a
  // thread is about to start; a failed thread creation undoes it.
  shared->thread_started();
  try {
    // The lambda copies `shared`, so the state outlives the ExternalPlayer while the thread runs.
    std::thread([shared, body = std::move(body)]() mutable {
      body();
      shared->thread_finished();
    }).detach();
    return true;
  } catch (const std::system_error&) {
    shared->thread_finished();
    return false;
  }
}

}  // namespace

// Fields of the player; `shared` is the part the detached threads also hold.
struct ExternalPlayer::Impl {
  std::shared_ptr<PlayerShared> shared;
  MpvPaths paths;
  MpvTimings timings;
  std::optional<PlayerFeatures> features;  // probed once, under the lock

  Reply launch(const PlayRequest& request);
  Reply start_threads(const PlayRequest& request, const std::string& socket_path,
                      const std::shared_ptr<ChildProcess>& process);
};

ExternalPlayer::ExternalPlayer(EmitEvent emit, MpvPaths paths, MpvTimings timings)
    : impl_(std::make_unique<Impl>()) {
  impl_->shared = std::make_shared<PlayerShared>();
  impl_->shared->emit = std::move(emit);
  impl_->paths = std::move(paths);
  impl_->timings = timings;
}

ExternalPlayer::~ExternalPlayer() = default;

Reply ExternalPlayer::play(const PlayRequest& request) {
  switch (check_stream_url(request.url)) {
    case StreamUrlCheck::Invalid:
      return Reply::fail("Invalid stream URL");
    case StreamUrlCheck::Unsupported:
      return Reply::fail("Unsupported stream URL");
    case StreamUrlCheck::Accepted:
      break;
  }
  return impl_->launch(request);
}

Reply ExternalPlayer::Impl::launch(const PlayRequest& request) {
  std::shared_ptr<ChildProcess> process;
  std::string socket_path;
  {
    // Held across the whole launch, so two launches, or a launch and a stop,
    // never interleave.
    PlayerLock lock(shared->state);
    if (lock.poisoned()) return Reply::fail("Player lock failed");
    // The previous record leaves the state before its kill, so that player's end watcher no longer
    // finds its process current and only reports the end.
    if (auto previous = lock.take_player()) {
      if (!previous->process->kill()) return Reply::fail("Unable to stop previous player");
    }

    std::string program = choose_program(paths.resource_dir);
    // The probe runs once, on the first launch, bounded by version_probe_limit; it runs while the
    // lock is held, so no other launch starts during it.
    if (!features) features = probe_player_features(program, timings.version_probe_limit);

    LaunchFiles files;
    // The subtitle script is written only when the request asks for subtitles; a write that yields
    // no path drops its option.
    if (wants_subtitle_script(request))
      files.subtitle_script =
          write_support_file(paths.cache_dir, kSubtitleScriptName, kSubtitleScript);
    files.input_conf = write_support_file(paths.cache_dir, kInputConfName, kInputConf);

    // The address travels over the socket, so the socket must sit where no
    // other user can reach it, and must be a path the system can bind.
    auto private_dir = ensure_private_directory(paths.temp_dir);
    if (!private_dir) return Reply::fail(kLaunchFailed);
    // The socket's file name comes from the playback id, inside the private directory.
    socket_path = (*private_dir / ipc_socket_file_name(request.playback_id)).string();
    if (!fits_socket_address(socket_path)) return Reply::fail(kLaunchFailed);
    files.ipc_socket = socket_path;

    // Only stdin is piped; stdout and stderr go to /dev/null. The stdin write end is kept in the
    // running record.
    auto started = ChildProcess::start(program, mpv_arguments(request, *features, files),
                                       {.stdin_pipe = true});
    if (!started) return Reply::fail(kLaunchFailed);
    process = started->process;
    lock.player() = RunningPlayer{request.playback_id, process, std::move(started->stdin_write)};
    // Wakes threads that wait on the state for a change of record.
    shared->state.changed.notify_all();
  }
  // Threads start after the lock is released; the record is already visible to them.
  return start_threads(request, socket_path, process);
}

Reply ExternalPlayer::Impl::start_threads(const PlayRequest& request,
                                          const std::string& socket_path,
                                          const std::shared_ptr<ChildProcess>& process) {
  // The end watcher starts first, because it is the one that reaps the process and reports its
  // end.
  bool watching = start_detached(shared, [shared = shared, id = request.playback_id, process] {
    run_end_watcher(shared, id, process);
  });
  if (!watching) {
    // Nobody would reap the process: forget it here; dropping the last
    // handle kills and reaps it.
    PlayerLock lock(shared->state);
    // The record is removed only if it still holds this process; a later launch may already have
    // replaced it.
    if (lock.player() && lock.player()->process == process) lock.take_player();
    return Reply::fail(kLaunchFailed);
  }
  PollerLaunch poller{shared, request.playback_id, socket_path, request.url, process, timings};
  if (!start_detached(shared, [poller = std::move(poller)]() mutable {
        run_progress_poller(std::move(poller));
      })) {
    // The end watcher is already running, so it reaps the killed process and emits "mpv-ended".
    process->kill();  // its end watcher reports the end
    return Reply::fail(kLaunchFailed);
  }
  return Reply::ok();
}

// With no running player, taking the record gives nothing and the reply is still ok.
Reply ExternalPlayer::stop() {
  PlayerLock lock(impl_->shared->state);
  if (lock.poisoned()) return Reply::fail("Player lock failed");
  auto taken = lock.take_player();
  // The record is taken before the kill, so it is gone even when this reply fails.
  if (taken && !taken->process->kill()) return Reply::fail("Unable to stop mpv");
  return Reply::ok();
}

// Waits on the state's mutex and condition; returns the predicate's value, so false means threads
// are still running at the time-out.
bool ExternalPlayer::wait_for_threads(std::chrono::milliseconds timeout) {
  auto& shared = *impl_->shared;
  std::unique_lock lock(shared.state.mutex);
  return shared.threads_finished.wait_for(lock, timeout,
                                          [&] { return shared.running_threads == 0; });
}

// Locks the state's mutex directly rather than through PlayerLock.
std::optional<std::string> ExternalPlayer::running_playback_id() const {
  std::lock_guard lock(impl_->shared->state.mutex);
  auto& player = impl_->shared->state.player;
  if (!player) return std::nullopt;
  return player->playback_id;
}

}  // namespace mpv
}  // namespace ondeo
