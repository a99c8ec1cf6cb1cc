// The command bridge between the page and the command table. One message
// handler with replies, reachable only from the top frame of the application's
// origin; every request gets exactly one answer.
#pragma once

#include <string>

#include "command_table.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace ondeo {

// Name of the private script world that holds the message handler.
inline constexpr const char* kBridgeWorld = "ondeo-bridge";

// Installs the handler and the page scripts on `manager`. `table` must outlive
// the web view. Main thread; call before the page loads.
// `page_constants` is assigned to `window.__ONDEO_HOST__` in the page.
void install_bridge(WebKitUserContentManager* manager, WebKitWebView* view,
                    const CommandTable& table, const Json& page_constants);

// Main thread: hands an event text to the page's dispatcher (top frame only,
// and only while the application's origin is shown).
void deliver_event_to_page(WebKitWebView* view, const std::string& event_text);

// Pure: whether a page address belongs to the application's origin.
bool is_application_uri(const char* uri);

}  // namespace ondeo
