// The one way other threads reach GTK/WebKit: hand a task to the main loop.
#pragma once

#include <functional>

namespace ondeo {

// Runs `task` on the main loop (the default GLib main context). Callable from
// any thread; from the main thread it still runs later, never re-entrantly.
void run_on_main(std::function<void()> task);

}  // namespace ondeo

namespace ondeo {

// True on the thread running the main loop.
bool on_main_thread();

}  // namespace ondeo
