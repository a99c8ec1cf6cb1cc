/*
 * Keeps the hook lists and the application handle in one function-local static, so hooks can
 * register before the host starts. The host calls window_destroyed and run_exit_hooks.
 * exit_hooks_ran lets the exit hooks run at most once, and exit_without_saving sets it so quitting
 * after a self-update hand-over skips them.
 */
#include "lifecycle.h"

#include <gio/gio.h>

#include <utility>
#include <vector>

namespace ondeo {
namespace {

// Touched on the main thread only.
struct Lifecycle {
  std::vector<std::function<void()>> window_destroyed;
  std::vector<std::function<void()>> exit;
  bool exit_hooks_ran = false;
  GApplication* app = nullptr;  // borrowed from the host, which outlives every use
};

Lifecycle& state() {
  static Lifecycle lifecycle;
  return lifecycle;
}

}  // namespace

void on_window_destroyed(std::function<void()> hook) {
  state().window_destroyed.push_back(std::move(hook));
}

void on_exit(std::function<void()> hook) { state().exit.push_back(std::move(hook)); }

// Sets the once-flag through run_exit_hooks, so the shutdown call later finds it set and returns.
void save_stores_now() { lifecycle::run_exit_hooks(); }

void release_single_instance() {
  GApplication* app = state().app;
  GDBusConnection* bus = app ? g_application_get_dbus_connection(app) : nullptr;
  const char* name = app ? g_application_get_application_id(app) : nullptr;
  if (!bus || !name) return;  // without a session bus there is no guard to release
  // Synchronous call to the bus daemon; errors are discarded and the result is dropped unread.
  GVariant* result = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReleaseName",
      g_variant_new("(s)", name), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  if (result) g_variant_unref(result);
}

void exit_without_saving() {
  // Set before quitting, so the exit hooks stay skipped when the loop ends even if save_stores_now
  // was never called.
  state().exit_hooks_ran = true;
  if (state().app) g_application_quit(state().app);
}

namespace lifecycle {

void window_destroyed() {
  for (auto& hook : state().window_destroyed) hook();
}

void run_exit_hooks() {
  // exchange returns the old value, so only the first call runs the hooks.
  if (std::exchange(state().exit_hooks_ran, true)) return;
  for (auto& hook : state().exit) hook();
}

void set_application(GApplication* app) { state().app = app; }

}  // namespace lifecycle
}  // namespace ondeo
