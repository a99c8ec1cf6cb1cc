/*
 * Registers the update commands on the command table and keeps their slow work off the main
 * thread. The desktop install downloads, verifies and replaces the AppImage on a worker through
 * run_off_main. It then returns to the main loop to save stores, release the instance, start the
 * new program and quit. The package download runs on a detached thread and answers from there.
 * Both downloads emit "update-progress" events with done and total, and failures travel as
 * update::Failure values until they become a failed reply carrying their text.
 */
#include <gio/gio.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "update/install.h"
#include "update/update.h"

namespace ondeo {
namespace {

using update::Expected;
using update::Failure;
using update::MaybeFailure;

// A present failure wins and its text is the whole reply; on success the value is sent, null when
// none is given.
Reply reply_from(const MaybeFailure& failure, Json value = nullptr) {
  return failure ? Reply::fail(failure->text) : Reply::ok(std::move(value));
}

// The sink holds its own copy of emit, so it stays usable on a worker thread after the caller has
// returned.
update::ProgressSink progress_events(const EmitEvent& emit) {
  return [emit](const update::ProgressEvent& event) {
    emit("update-progress", Json{{"done", event.done}, {"total", event.total}});
  };
}

update::DownloadOptions download_options(const UpdateConfig& config) {
  return {config.connect_timeout, config.idle_timeout, config.extra_trusted_certificate};
}

// Runs `work` on a thread of its own, then `done` with its result on the main
// loop of the calling thread.
template <class Result>
void run_off_main(std::function<Result()> work, std::function<void(Result)> done) {
  // Holds a reference to the calling thread's default context; the worker releases it only after
  // the delivery has been handed to that context.
  GMainContext* context = g_main_context_ref_thread_default();
  std::thread([context, work = std::move(work), done = std::move(done)]() mutable {
    struct Delivery {
      std::function<void(Result)> done;
      Result result;
    };
    // work() runs on the worker before Delivery is built; the destroy callback below deletes
    // Delivery once the source has run or been dropped, so the result is freed either way.
    auto* delivery = new Delivery{std::move(done), work()};
    g_main_context_invoke_full(
        context, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          auto* d = static_cast<Delivery*>(data);
          d->done(std::move(d->result));
          return G_SOURCE_REMOVE;
        },
        delivery, [](gpointer data) { delete static_cast<Delivery*>(data); });
    g_main_context_unref(context);
  }).detach();
}

// Unset hooks become no-ops, except leaving, which quits the default GApplication or, when there
// is none, exits the process with status 0.
HandoverHooks with_defaults(HandoverHooks hooks) {
  if (!hooks.save_stores) hooks.save_stores = [] {};
  if (!hooks.release_instance) hooks.release_instance = [] {};
  if (!hooks.exit_without_saving)
    hooks.exit_without_saving = [] {
      if (GApplication* app = g_application_get_default())
        g_application_quit(app);
      else
        std::exit(0);
    };
  return hooks;
}

// Main thread: stores first, then the new program as the only instance, then
// this one leaves without touching the store files again.
void hand_over(const std::filesystem::path& program, const HandoverHooks& hooks,
               const Respond& respond) {
  // Stores are saved before the new program starts, so it reads the latest files; if starting
  // fails, the reply is a failure and this process does not leave.
  hooks.save_stores();
  hooks.release_instance();
  if (auto failure = update::start_detached(program)) return respond(Reply::fail(failure->text));
  respond(Reply::ok());
  // Runs only after the reply has been handed to respond, so the page gets its answer before the
  // program goes.
  hooks.exit_without_saving();
}

void install_desktop_update(const Json& args, Respond respond, const UpdateConfig& config,
                            const EmitEvent& emit) {
  // Only a program launched from an AppImage can be replaced; any other launch answers
  // "unsupported" without touching the cache.
  if (!update::running_as_appimage()) return respond(Reply::fail("unsupported"));
  auto work_dir = update::prepare_work_directory(config.cache_dir);
  if (!work_dir.ok()) return respond(Reply::fail(work_dir.failure().text));

  update::ReplaceRequest request{args.at("urls").get<std::vector<std::string>>(),
                                 args.at("signature").get<std::string>(), work_dir.value(),
                                 config.public_key, download_options(config)};
  auto progress = progress_events(emit);
  auto hooks = with_defaults(config.handover);
  // The download and the file replacement block, so they run on a worker; the answer and the
  // hand-over happen back on this thread's main loop.
  run_off_main<Expected<std::filesystem::path>>(
      [request = std::move(request), progress] {
        return update::download_verify_replace(request, progress);
      },
      [hooks, respond](Expected<std::filesystem::path> replaced) {
        if (!replaced.ok()) return respond(Reply::fail(replaced.failure().text));
        hand_over(replaced.value(), hooks, respond);
      });
}

void download_update(const Json& args, Respond respond, const UpdateConfig& config,
                     const EmitEvent& emit) {
  auto url = args.at("url").get<std::string>();
  if (!update::is_acceptable_package_url(url)) return respond(Reply::fail("refused"));
  auto work_dir = update::prepare_work_directory(config.cache_dir);
  if (!work_dir.ok()) return respond(Reply::fail(work_dir.failure().text));

  auto destination = work_dir.value() / "ondeo-update.apk";
  auto options = download_options(config);
  auto progress = progress_events(emit);
  // Unlike the desktop install, respond is called from this worker thread, with the downloaded
  // file's path as the value on success.
  std::thread([url, destination, options, progress, respond] {
    auto failure = update::download_to_file(url, destination, options, progress);
    respond(reply_from(failure, destination.string()));
  }).detach();
}

}  // namespace

void register_update_commands(CommandTable& table, EmitEvent emit, const UpdateConfig& config) {
  // Answers the platform key when running as an AppImage, else null, so the page can tell whether
  // a desktop update applies.
  table.add({"desktop_update_kind", {}, [](const Json&, Respond respond) {
               respond(Reply::ok(update::running_as_appimage() ? Json(update::kPlatformKey)
                                                               : Json(nullptr)));
             }});
  table.add({"download_update",
             {{"url", ArgType::String}},
             [config, emit](const Json& args, Respond respond) {
               download_update(args, std::move(respond), config, emit);
             }});
  table.add({"install_desktop_update",
             {{"urls", ArgType::StringList}, {"signature", ArgType::String}},
             [config, emit](const Json& args, Respond respond) {
               install_desktop_update(args, std::move(respond), config, emit);
             }});
  table.add({"update.addresses", {}, [config](const Json&, Respond respond) {
               respond(Reply::ok(
                   Json{{"server", config.update_server}, {"downloads", config.download_site}}));
             }});
}

}  // namespace ondeo
