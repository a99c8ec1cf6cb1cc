// The HTTP requests the page has in flight, on one libsoup session driven by
// the main loop. Every method runs on the main thread; answers go through
// `Respond` when they are ready.
//
// A request's life: fetch (starts sending, answers an id) → fetch_send (the
// response head) → the body, read in chunks with read_body or taken whole as
// a stream by the scheme route → end of body, failure or cancellation.
#pragma once

#include <libsoup/soup.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "lib/command_table.h"
#include "lib/gobject_ptr.h"

namespace ondeo::http {

using RequestId = std::uint64_t;

class HttpClient {
 public:
  HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  ~HttpClient();

  // Checks the arguments (see request_options.h), starts the request and answers its id.
  Reply fetch(const Json& args);
  // The response head: {status, statusText, url (after redirects), headers
  // [[name, value], …], rid, bodyPath}. A failed request answers its error
  // ("Connection timed out", "Request cancelled", or the network's).
  void send(RequestId id, Respond respond);
  // The next chunk of the body as base64 text, or null at its end.
  void read_body(RequestId id, Respond respond);
  // Cancels at any point: connecting, waiting for the head, or reading the
  // body. The connection is closed at once. Unknown ids are ignored.
  Reply cancel(RequestId id);

  // For the scheme route: the body of the request whose head gave this
  // `bodyPath` token, handed over once; null when there is none.
  GObjectPtr<GInputStream> take_body(std::string_view token);

  std::size_t open_requests() const { return requests_->size(); }

 private:
  struct Request;
  struct PendingRead;
  // Shared with the requests' callbacks, which may outlive the client.
  using RequestTable = std::map<RequestId, std::shared_ptr<Request>>;

  static void on_sent(GObject* source, GAsyncResult* result, gpointer data);
  static void on_read(GObject* source, GAsyncResult* result, gpointer data);
  std::shared_ptr<Request> find(RequestId id);

  GObjectPtr<SoupSession> session_;
  std::shared_ptr<RequestTable> requests_ = std::make_shared<RequestTable>();
  RequestId next_id_ = 1;
};

}  // namespace ondeo::http
