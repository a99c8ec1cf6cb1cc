// The page's HTTP client, not bound by the web view's cross-origin rules:
// rows http.fetch|fetch_send|fetch_read_body|fetch_cancel|fetch_cancel_body,
// and response bodies streamed to the page at ondeo://app/__http/<token>.
#pragma once

#include "lib/command_table.h"

namespace ondeo {

// Adds the HTTP rows to `table` and the body route to the application's scheme.
// Call once, on the main thread, before the window opens. Requests run on the
// main loop (libsoup, asynchronous; no thread per request) and log nothing.
void register_http_service(CommandTable& table, EmitEvent emit);

}  // namespace ondeo
