/*
 * Registers the page's HTTP commands and the route that serves response bodies, all forwarding to
 * one HttpClient kept in a function-local static. register_http_service creates the client, so the
 * commands and the route work only after it has run. serve_body takes the text after the last
 * slash of the path as the token, accepts GET or no method, and answers not-found when no body
 * matches.
 */
#include "http/http_service.h"

#include <webkit2/webkit2.h>

#include <memory>

#include "http/http_client.h"
#include "lib/scheme_routes.h"

namespace ondeo {
namespace {

using http::HttpClient;
using http::RequestId;

// Null until register_http_service runs; serve_body checks for this.
std::unique_ptr<HttpClient>& client() {
  static std::unique_ptr<HttpClient> instance;
  return instance;
}

RequestId rid_of(const Json& args) { return args.at("rid").get<RequestId>(); }

// GET ondeo://app/__http/<token>: the response body as one stream, read by
// the page with its own fetch. Much faster than chunks through the bridge.
void serve_body(WebKitURISchemeRequest* request) {
  std::string_view path = webkit_uri_scheme_request_get_path(request);
  // With no slash in the path, rfind gives npos and npos + 1 wraps to 0, so the whole path is used
  // as the token.
  std::string_view token = path.substr(path.rfind('/') + 1);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  // take_body hands over each body only once, so a second GET for the same token answers
  // not-found.
  auto body =
      client() && (!method || g_str_equal(method, "GET")) ? client()->take_body(token) : nullptr;
  if (!body) {
    GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No such body"));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  // A length of -1 leaves the size unknown, since the body is streamed as it arrives.
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(body.get(), -1));
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), "application/octet-stream");
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

const ArgSpec kRid{"rid", ArgType::UnsignedInt};

}  // namespace

void register_http_service(CommandTable& table, EmitEvent /*emit*/) {
  // Calling this again replaces the client, and the old client's destructor cancels all its open
  // requests.
  client() = std::make_unique<HttpClient>();
  add_scheme_route("/__http/", serve_body);

  table.add({"http.fetch",
             {{"url", ArgType::String},
              {"method", ArgType::String, false, true},
              {"headers", ArgType::Array, false, true},
              {"body", ArgType::String, false, true},
              {"connectTimeout", ArgType::Number, false, true}},
             [](const Json& a, Respond respond) { respond(client()->fetch(a)); }});
  table.add({"http.fetch_send", {kRid}, [](const Json& a, Respond respond) {
               client()->send(rid_of(a), respond);
             }});
  table.add({"http.fetch_read_body", {kRid}, [](const Json& a, Respond respond) {
               client()->read_body(rid_of(a), respond);
             }});
  // Both cancel the whole request; the body's cancel exists for a page that
  // already holds the head.
  for (const char* name : {"http.fetch_cancel", "http.fetch_cancel_body"})
    table.add({name, {kRid}, [](const Json& a, Respond respond) {
                 respond(client()->cancel(rid_of(a)));
               }});
}

}  // namespace ondeo
