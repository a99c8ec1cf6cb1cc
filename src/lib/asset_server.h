// Serves the embedded interface files to the web view on the application's
// own origin ("ondeo://app"), registered secure and CORS-enabled so workers,
// crypto.subtle and Media Source Extensions behave as on https.
#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace ondeo {

// Registers the scheme on `context`. Main thread, before any page loads.
void install_asset_scheme(WebKitWebContext* context);

}  // namespace ondeo
