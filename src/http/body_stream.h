// A response body that can always be dropped at once. Reads go to libsoup's
// body stream under the request's cancellable; cancelling a read (the page
// aborted) or closing the stream before its end cancels the transfer, so the
// connection is closed instead of being read to its end. Main thread only.
#pragma once

#include <gio/gio.h>

#include "lib/gobject_ptr.h"

namespace ondeo::http {

// `body` is the stream soup_session_send_finish answered; `cancellable` the
// request's own, cancelled when the request is cancelled.
GObjectPtr<GInputStream> make_body_stream(GInputStream* body, GCancellable* cancellable);

}  // namespace ondeo::http
