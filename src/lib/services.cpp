/*
 * Registers every command of the host into one table: core services first, then each optional
 * subsystem its build flag enables. Those subsystems are tied to the window-close and exit hooks.
 */
#include "services.h"

#include <chrono>

#include "info_services.h"
#include "lifecycle.h"
#include "log_service.h"
#include "open_link.h"
#include "paths.h"
#include "window_service.h"

#ifdef ONDEO_HAVE_STORE
#include "store/store_service.h"
#endif
#ifdef ONDEO_HAVE_HTTP
#include "http/http_service.h"
#endif
#ifdef ONDEO_HAVE_MPV
#include "mpv/mpv.h"
#endif
#ifdef ONDEO_HAVE_UPDATE
#include "update/update.h"
#endif

namespace ondeo {

void register_services(CommandTable& table, EventHub& events,
                       std::function<GtkWindow*()> main_window) {
  // One emitter is shared by the subsystems; the cast at the end silences the unused warning when
  // none of them is built.
  const EmitEvent emit = events.emitter();
  events.register_commands(table);
  register_window_service(table, std::move(main_window));
  register_app_service(table);
  register_os_service(table);
  register_log_service(table);
  register_open_link(table);

#ifdef ONDEO_HAVE_STORE
  register_store_service(table, emit, events.listening());
  on_exit([] { save_all_stores(); });
#endif
#ifdef ONDEO_HAVE_HTTP
  register_http_service(table, emit);
#endif
#ifdef ONDEO_HAVE_MPV
  // Each hook captures its own copy of player, so both can still use it after this function
  // returns.
  auto player = register_mpv_commands(
      table, emit, MpvPaths{user_dirs().cache, user_dirs().temp, default_resource_dir()});
  // Closing the window stops the player exactly as stop_mpv does; a failure
  // never holds up the close.
  on_window_destroyed([player] { (void)player->stop(); });
  // At exit, waits at most two seconds for the player's threads.
  on_exit([player] { player->wait_for_threads(std::chrono::seconds(2)); });
#endif
#ifdef ONDEO_HAVE_UPDATE
  // The updater receives store saving, single-instance release and exit-without-saving as its
  // handover hooks.
  HandoverHooks handover{save_stores_now, release_single_instance, exit_without_saving};
  register_update_commands(table, emit, update_config_from_build(user_dirs().cache, handover));
#endif
  (void)emit;
}

}  // namespace ondeo
