/*
 * Keeps the page's HTTP requests in a table keyed by ids counting up from 1, all sent on one
 * libsoup session. fetch checks the options, builds a SoupMessage and starts sending it. on_sent
 * records either a body stream with a fresh token or a failure text, and answers any send that is
 * already waiting. The body then leaves either in chunks through read_body and on_read, or whole
 * through take_body. finish drops the table's reference to a request. Callback data holds its own
 * shared_ptr, so a Request lives until its last callback is done.
 */
#include "http/http_client.h"

#include <variant>

#include "http/body_stream.h"
#include "http/request_options.h"

namespace ondeo::http {
namespace {

// Each read_body chunk is base64-encoded before it is sent, so a full 262,144-byte chunk becomes
// 349,528 characters of text.
constexpr gsize kChunkSize = 256 * 1024;
// Must match the route that http_service registers, because head() builds bodyPath from it and
// serve_body finds the token after the last slash.
constexpr std::string_view kBodyRoute = "/__http/";

// Four groups of eight hex digits make a 32-character token, and take_body matches a body by this
// text alone.
std::string random_token() {
  std::string token;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    g_snprintf(part, sizeof part, "%08x", g_random_int());
    token += part;
  }
  return token;
}

// Built the same way at fetch and on each redirect, so the two strings compare equal only when
// scheme, host and port all match; a missing host gives an empty host part.
std::string origin_of(GUri* uri) {
  const char* host = g_uri_get_host(uri);
  return std::string(g_uri_get_scheme(uri)) + "://" + (host ? host : "") + ":" +
         std::to_string(g_uri_get_port(uri));
}

// Each header becomes its own [name, value] pair, so a repeated header stays as separate entries
// instead of being joined.
Json header_list(SoupMessageHeaders* headers) {
  Json list = Json::array();
  soup_message_headers_foreach(
      headers,
      [](const char* name, const char* value, gpointer data) {
        static_cast<Json*>(data)->push_back(Json::array({name, value}));
      },
      &list);
  return list;
}

std::string base64(GBytes* bytes) {
  gsize size = 0;
  const auto* data = static_cast<const guchar*>(g_bytes_get_data(bytes, &size));
  return take_string(g_base64_encode(data, size));
}

}  // namespace

// One request's state, shared by the table, the send callback's holder and any PendingRead; signal
// handlers and the timer hold a raw `this`.
struct HttpClient::Request {
  RequestId id = 0;
  std::weak_ptr<RequestTable> table;
  GObjectPtr<SoupMessage> message;
  // The same cancellable is stopped by the connect timer, by cancel and by the client's
  // destructor, and it is handed to the body stream, so it ends sending and reading alike.
  GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
  std::string origin;  // where the request first went; credentials stay there
  unsigned connect_timeout_ms = 0;
  guint connect_timer = 0;
  bool timed_out = false;
  bool cancelled = false;
  bool sent = false;     // the head arrived or sending failed
  bool reading = false;  // a read_body is in flight
  std::string failure;   // why sending failed
  // At most one send can wait for the head; send refuses a second one.
  std::optional<Respond> waiting_head;
  GObjectPtr<GInputStream> body;
  // Set only together with `body`, so a failed request never matches in take_body.
  std::string token;

  // Runs when the last shared_ptr goes, which can be after finish. The handlers are disconnected
  // because they point at this object.
  ~Request() {
    stop_connect_timer();
    if (message) g_signal_handlers_disconnect_by_data(message.get(), this);
    if (body) g_input_stream_close(body.get(), nullptr, nullptr);  // quick: see body_stream.h
  }

  // Forgets the request: its id and body path stop working.
  void finish() {
    // Holding only a weak_ptr means that, once the client and its table are gone, a late callback
    // erases nothing.
    if (auto t = table.lock()) t->erase(id);
  }

  void stop_connect_timer() {
    if (connect_timer) g_source_remove(connect_timer);
    connect_timer = 0;
  }
  // The time limit covers each connection this request opens (redirects
  // included) and ends once the connection is up or the request is on the wire.
  void start_connect_timer() {
    stop_connect_timer();
    if (!connect_timeout_ms) return;
    connect_timer = g_timeout_add(
        connect_timeout_ms,
        [](gpointer data) -> gboolean {
          auto* self = static_cast<Request*>(data);
          // The source ends itself by returning G_SOURCE_REMOVE, so the id is cleared first and
          // stop_connect_timer does not remove it again.
          self->connect_timer = 0;
          // Set before the cancel, so error_text reports a timeout and not the network's
          // cancellation message.
          self->timed_out = true;
          g_cancellable_cancel(self->cancellable.get());
          return G_SOURCE_REMOVE;
        },
        this);
  }

  std::string error_text(const GError* error) const {
    // A timeout wins over a cancel, which wins over the error's own text.
    if (timed_out) return "Connection timed out";
    if (cancelled) return "Request cancelled";
    return error ? error->message : "Request failed";
  }

  Reply head() const {
    // Called only once `sent` is true; a failure answers its saved text in place of the head.
    if (!failure.empty()) return Reply::fail(failure);
    auto* msg = message.get();
    return Reply::ok(
        {{"status", soup_message_get_status(msg)},
         {"statusText",
          soup_message_get_reason_phrase(msg) ? soup_message_get_reason_phrase(msg) : ""},
         {"url", take_string(g_uri_to_string(soup_message_get_uri(msg)))},
         {"headers", header_list(soup_message_get_response_headers(msg))},
         {"rid", id},
         {"bodyPath", std::string(kBodyRoute) + token}});
  }

  void connect_signals() {
    auto* msg = message.get();
    g_signal_connect(
        msg, "network-event",
        G_CALLBACK(+[](SoupMessage*, GSocketClientEvent event, GIOStream*, gpointer data) {
          // COMPLETE means the connection is up, so the time limit no longer applies.
          if (event == G_SOCKET_CLIENT_COMPLETE) static_cast<Request*>(data)->stop_connect_timer();
        }),
        this);
    g_signal_connect(msg, "wrote-headers", G_CALLBACK(+[](SoupMessage*, gpointer data) {
                       static_cast<Request*>(data)->stop_connect_timer();
                     }),
                     this);
    // A redirect: a new connection may be opened, and credentials meant for
    // the first origin are not sent to another one.
    g_signal_connect(msg, "restarted", G_CALLBACK(+[](SoupMessage* m, gpointer data) {
                       auto* self = static_cast<Request*>(data);
                       // A redirect restarts the limit for the connection it may open.
                       self->start_connect_timer();
                       // Compared with the first origin, not the previous hop, so credentials are
                       // never sent back after leaving it.
                       if (origin_of(soup_message_get_uri(m)) != self->origin) {
                         auto* headers = soup_message_get_request_headers(m);
                         soup_message_headers_remove(headers, "Authorization");
                         soup_message_headers_remove(headers, "Cookie");
                       }
                     }),
                     this);
  }
};

// Heap callback data for one read_body, freed in on_read; its shared_ptr keeps the request alive
// during the read.
struct HttpClient::PendingRead {
  std::shared_ptr<Request> request;
  Respond respond;
};

HttpClient::HttpClient()
    // No logger feature and no cookie jar: nothing of a request is written
    // anywhere, so credentials in addresses never reach a log.
    : session_(soup_session_new_with_options("max-conns", 64, "max-conns-per-host", 8, nullptr)) {}

// The table is emptied before cancelling, so callbacks that then fail find nothing to erase;
// `cancelled` makes their answers say "Request cancelled".
HttpClient::~HttpClient() {
  auto open = std::move(*requests_);
  requests_->clear();
  for (auto& [id, request] : open) {
    request->cancelled = true;
    g_cancellable_cancel(request->cancellable.get());
  }
}

// Returns null for unknown ids and for requests already finished.
std::shared_ptr<HttpClient::Request> HttpClient::find(RequestId id) {
  auto it = requests_->find(id);
  return it == requests_->end() ? nullptr : it->second;
}

Reply HttpClient::fetch(const Json& args) {
  auto parsed = parse_request_options(args);
  if (auto* error = std::get_if<std::string>(&parsed)) return Reply::fail(*error);
  auto& options = std::get<RequestOptions>(parsed);

  // Parsed again with libsoup's flags for the message; parse_request_options only checked the
  // scheme and host.
  GUri* uri =
      g_uri_parse(options.url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
  if (!uri) return Reply::fail("Invalid URL");
  auto request = std::make_shared<Request>();
  request->origin = origin_of(uri);
  request->message.reset(soup_message_new_from_uri(options.method.c_str(), uri));
  g_uri_unref(uri);
  if (!request->message) return Reply::fail("Invalid URL");

  auto* headers = soup_message_get_request_headers(request->message.get());
  for (const auto& [name, value] : options.headers)
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  if (!options.body.empty()) {
    GBytesPtr bytes(g_bytes_new(options.body.data(), options.body.size()));
    soup_message_set_request_body_from_bytes(request->message.get(), nullptr, bytes.get());
  }

  // The id is given only after every check has passed, so a refused fetch uses up no id.
  request->id = next_id_++;
  request->table = requests_;
  request->connect_timeout_ms = options.connect_timeout_ms.value_or(0);
  // Signals and timer are set up before sending, so no connection event is missed.
  request->connect_signals();
  request->start_connect_timer();
  (*requests_)[request->id] = request;
  // The callback data is a heap copy of the shared_ptr, freed in on_sent, so the request outlives
  // a cancel that already removed it from the table.
  soup_session_send_async(session_.get(), request->message.get(), G_PRIORITY_DEFAULT,
                          request->cancellable.get(), on_sent,
                          new std::shared_ptr<Request>(request));
  return Reply::ok(request->id);
}

void HttpClient::on_sent(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::shared_ptr<Request>> holder(static_cast<std::shared_ptr<Request>*>(data));
  auto request = *holder;
  ErrorSlot error;
  GInputStream* body = soup_session_send_finish(SOUP_SESSION(source), result, error.out());
  request->stop_connect_timer();
  request->sent = true;
  if (body) {
    request->body = make_body_stream(body, request->cancellable.get());
    // make_body_stream took its own reference, so the one from send_finish is released here.
    g_object_unref(body);
    request->token = random_token();
  } else {
    request->failure = request->error_text(error.get());
  }
  if (request->waiting_head) {
    auto respond = std::move(*request->waiting_head);
    request->waiting_head.reset();
    respond(request->head());
    // A failed request has nothing left to read, so it is forgotten once its head is answered; a
    // successful one stays for its body.
    if (!request->failure.empty()) request->finish();
  }
}

void HttpClient::send(RequestId id, Respond respond) {
  auto request = find(id);
  if (!request) return respond(Reply::fail("Invalid request id " + std::to_string(id)));
  if (request->waiting_head) return respond(Reply::fail("The response head is already awaited"));
  // The head has not arrived yet, so on_sent answers later.
  if (!request->sent) {
    request->waiting_head = std::move(respond);
    return;
  }
  respond(request->head());
  if (!request->failure.empty()) request->finish();
}

void HttpClient::read_body(RequestId id, Respond respond) {
  auto request = find(id);
  // There is no body before the head, after a failure, or after take_body moved it out.
  if (!request || !request->body)
    return respond(Reply::fail("Invalid request id " + std::to_string(id)));
  if (request->reading) return respond(Reply::fail("A read of this body is already running"));
  request->reading = true;
  // No cancellable of its own is passed; cancel reaches this read through the request's
  // cancellable inside the body stream.
  g_input_stream_read_bytes_async(request->body.get(), kChunkSize, G_PRIORITY_DEFAULT, nullptr,
                                  on_read, new PendingRead{request, std::move(respond)});
}

void HttpClient::on_read(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingRead> pending(static_cast<PendingRead*>(data));
  auto& request = pending->request;
  request->reading = false;
  ErrorSlot error;
  GBytesPtr bytes(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, error.out()));
  if (!bytes) {
    pending->respond(Reply::fail(request->error_text(error.get())));
    request->finish();
  } else if (g_bytes_get_size(bytes.get()) == 0) {
    pending->respond(Reply::ok(nullptr));
    request->finish();
  } else {
    pending->respond(Reply::ok(base64(bytes.get())));
  }
}

Reply HttpClient::cancel(RequestId id) {
  auto request = find(id);
  // An unknown or already finished id answers ok, so a second cancel does no harm.
  if (!request) return Reply::ok();
  request->cancelled = true;
  request->finish();
  // Fails a pending connect, head or read at once; the body stream, closed
  // when the last reference goes, then drops its connection.
  g_cancellable_cancel(request->cancellable.get());
  return Reply::ok();
}

GObjectPtr<GInputStream> HttpClient::take_body(std::string_view token) {
  // A linear scan, because the token is not a key in the table.
  for (auto& [id, entry] : *requests_) {
    auto request = entry;  // finish() below drops the table's reference
    // A body with a read_body in flight is skipped, and a body already moved out fails
    // `!request->body`, so each body is handed over at most once.
    if (request->token != token || !request->body || request->reading) continue;
    auto body = std::move(request->body);
    request->finish();
    return body;
  }
  return nullptr;
}

}  // namespace ondeo::http
