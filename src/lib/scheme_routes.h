// Lets a subsystem answer requests below a path prefix of the application's own
// origin (e.g. "/__http/" to stream response bodies to the page). Requests that
// match no route are answered from the embedded interface files.
#pragma once

#include <functional>
#include <string>
#include <string_view>

typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;

namespace ondeo {

// Runs on the main thread. The handler must finish the request exactly once
// (webkit_uri_scheme_request_finish_with_response or _finish_error); to finish
// it later, keep a reference (g_object_ref) until then.
using SchemeRouteHandler = std::function<void(WebKitURISchemeRequest* request)>;

// Registers a route for paths starting with `path_prefix` (e.g. "/__http/").
// Call at start-up, before the window opens. Longer prefixes win.
void add_scheme_route(std::string path_prefix, SchemeRouteHandler handler);

// The handler for `path`, or null when no route matches.
const SchemeRouteHandler* find_scheme_route(std::string_view path);

}  // namespace ondeo
