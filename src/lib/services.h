// The one place where every service and command of the host is registered.
#pragma once

#include <functional>

#include "command_table.h"
#include "event_hub.h"

typedef struct _GtkWindow GtkWindow;

namespace ondeo {

// Main thread, at start before the window opens. Subsystems that are not part
// of this build are skipped.
void register_services(CommandTable& table, EventHub& events,
                       std::function<GtkWindow*()> main_window);

}  // namespace ondeo
