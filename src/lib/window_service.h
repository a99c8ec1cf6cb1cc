// `window.*`: full-screen switching and read-only queries about the main window.
#pragma once

#include <functional>

#include "command_table.h"

typedef struct _GtkWindow GtkWindow;

namespace ondeo {

// `window` returns the main window, or null while none is open (the
// operations then fail with "Window unavailable"). Sizes and positions are in
// physical pixels, as the page's devicePixelRatio expects.
void register_window_service(CommandTable& table, std::function<GtkWindow*()> window);

}  // namespace ondeo
