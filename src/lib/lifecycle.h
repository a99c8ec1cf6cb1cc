// What other subsystems ask of the host at the end of the window and of the
// process, and the hand-over to a new program (self-update).
#pragma once

#include <functional>

typedef struct _GApplication GApplication;

namespace ondeo {

// Runs on the main thread right after the main window was destroyed (the
// player is stopped here). Must not block and must not throw.
void on_window_destroyed(std::function<void()> hook);

// Runs on the main thread once, after the event loop ended (open store files
// are saved here). Must not throw.
void on_exit(std::function<void()> hook);

// Self-update hand-over, in this order, on the main thread:
// save_stores_now() runs the exit hooks (the stores are saved once, here);
// release_single_instance() gives up the single-instance name so the program
// started next becomes the only instance; exit_without_saving() ends the
// event loop, and the exit hooks do not run again.
void save_stores_now();
void release_single_instance();
void exit_without_saving();

// Host internals: called by the host's own start-up and shutdown code.
namespace lifecycle {
void window_destroyed();
void run_exit_hooks();
void set_application(GApplication* app);  // null at shutdown
}  // namespace lifecycle

}  // namespace ondeo
