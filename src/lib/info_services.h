// Read-only application and operating-system information for the page:
// `app.*`, `os.hostname`, and the OS constants handed to the page at load.
#pragma once

#include "command_table.h"

namespace ondeo {

void register_app_service(CommandTable& table);
void register_os_service(CommandTable& table);

// The constants assigned to `window.__ONDEO_HOST__` before the page's scripts run.
Json page_constants();

}  // namespace ondeo
