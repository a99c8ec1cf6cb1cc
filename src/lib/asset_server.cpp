/*
 * Answers every request on the application's custom scheme from the embedded resources. serve
 * first rejects URIs outside the application origin, then hands paths that have a registered route
 * to that route. Any other path is resolved to a resource, retried as the fallback page when
 * missing, and answered with a not-found error only if that also fails. finish_with_bytes streams
 * the bytes with status 200 and a MIME type taken from the resource name.
 */
#include "asset_server.h"

#include <gio/gio.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <string>

#include "asset_paths.h"
#include "gobject_ptr.h"
#include "identity.h"
#include "mime.h"
#include "scheme_routes.h"

namespace ondeo {
namespace {

GBytesPtr lookup(const std::string& resource_path) {
  return GBytesPtr(
      g_resources_lookup_data(resource_path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr));
}

void finish_with_bytes(WebKitURISchemeRequest* request, GBytesPtr bytes, const std::string& mime) {
  const auto size = static_cast<gint64>(g_bytes_get_size(bytes.get()));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), mime.c_str());
  // Also as a header, so the page's fetch() sees the type with its charset.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", mime.c_str());
  soup_message_headers_replace(headers, "Content-Length", std::to_string(size).c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void finish_not_found(WebKitURISchemeRequest* request) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found");
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void serve(WebKitURISchemeRequest* request) {
  // Only the "app" host exists on the scheme.
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  const std::string origin_prefix = std::string(identity::kOrigin);
  if (uri != origin_prefix && !uri.starts_with(origin_prefix + "/")) {
    finish_not_found(request);
    return;
  }
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  // A missing or empty path counts as the root, which asset_resource_path turns into the fallback
  // page.
  const std::string path = raw_path && *raw_path ? raw_path : "/";

  if (const auto* route = find_scheme_route(path)) {
    (*route)(request);
    return;
  }

  std::string resource = asset_resource_path(path);
  GBytesPtr bytes = lookup(resource);
  // Any unknown path still loads the page rather than failing.
  if (!bytes) {
    g_debug("Asset `%s` not found; fallback to index.html", path.c_str());
    resource = asset_resource_path(kFallbackPage);
    bytes = lookup(resource);
  }
  if (!bytes) {
    finish_not_found(request);
    return;
  }
  // The MIME type follows the resource actually found, so a fallback answer carries the page's
  // type, not the requested file's.
  finish_with_bytes(request, std::move(bytes), mime_type_for(resource));
}

}  // namespace

void install_asset_scheme(WebKitWebContext* context) {
  const std::string scheme(identity::kScheme);
  webkit_web_context_register_uri_scheme(
      context, scheme.c_str(), [](WebKitURISchemeRequest* request, gpointer) { serve(request); },
      nullptr, nullptr);
  auto* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace ondeo
