#include "store/text_route.h"

#include <webkit2/webkit2.h>

#include "lib/gobject_ptr.h"
#include "lib/identity.h"
#include "lib/scheme_routes.h"

namespace ondeo::store {
namespace {

constexpr gsize kReadPiece = 1 << 20;

std::string_view token_of(WebKitURISchemeRequest* request) {
  std::string_view path = webkit_uri_scheme_request_get_path(request);
  return path.substr(std::min(path.size(), kTextRoute.size()));
}

bool method_is(WebKitURISchemeRequest* request, const char* wanted) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  return g_strcmp0(method ? method : "GET", wanted) == 0;
}

void finish(WebKitURISchemeRequest* request, int status, GInputStream* body, gint64 length,
            const char* content_type) {
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(body, length));
  webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), content_type);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// A short text answer, for statuses other than success.
void finish_message(WebKitURISchemeRequest* request, int status, std::string_view message) {
  GObjectPtr<GInputStream> body(g_memory_input_stream_new_from_data(
      g_strndup(message.data(), message.size()), static_cast<gssize>(message.size()), g_free));
  finish(request, status, body.get(), static_cast<gint64>(message.size()),
         "text/plain; charset=utf-8");
}

void serve_read(WebKitURISchemeRequest* request, TextTokens& tokens) {
  auto read = tokens.take_read(token_of(request));
  if (!read) return finish_message(request, 404, "No such text");
  const std::string& text = read->text();
  // The response reads the stored text itself; the bytes keep the value alive until sent.
  auto* holder = new Value(std::move(read->value));
  GBytesPtr bytes(g_bytes_new_with_free_func(
      text.data(), text.size(), [](gpointer held) { delete static_cast<Value*>(held); }, holder));
  GObjectPtr<GInputStream> body(g_memory_input_stream_new_from_bytes(bytes.get()));
  finish(request, 200, body.get(), static_cast<gint64>(text.size()), "text/plain; charset=utf-8");
}

// One upload being received: the body is read in pieces on the main loop and
// checked as it comes, so no step holds the main thread for long.
struct Receiving {
  std::shared_ptr<TextTokens> tokens;
  std::string token;
  GObjectPtr<WebKitURISchemeRequest> request;
  GObjectPtr<GInputStream> body;
  std::string bytes;
  std::size_t filled = 0;
  std::size_t checked = 0;  // bytes [0, checked) are known to be whole UTF-8

  void refuse(int status, std::string_view message) {
    tokens->drop_upload(token);
    finish_message(request.get(), status, message);
  }
};

void read_next(std::unique_ptr<Receiving> receiving);

void on_piece(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Receiving> r(static_cast<Receiving*>(data));
  ErrorSlot error;
  gssize count = g_input_stream_read_finish(G_INPUT_STREAM(source), result, error.out());
  if (count < 0) return r->refuse(400, "The upload was interrupted: " + error.message());
  if (count > 0) {
    r->filled += static_cast<std::size_t>(count);
    std::string_view received(r->bytes.data(), r->filled);
    std::size_t cut = whole_utf8_end(received);
    if (cut > r->checked && !is_utf8(received.substr(r->checked, cut - r->checked)))
      return r->refuse(400, "The uploaded text is not valid UTF-8");
    r->checked = std::max(r->checked, cut);
    return read_next(std::move(r));
  }
  r->bytes.resize(r->filled);
  if (!is_utf8(std::string_view(r->bytes).substr(r->checked)))
    return r->refuse(400, "The uploaded text is not valid UTF-8");
  r->tokens->finish_upload(r->token, std::move(r->bytes));
  finish_message(r->request.get(), 200, "");
}

void read_next(std::unique_ptr<Receiving> receiving) {
  // Grows geometrically, so a large body is moved only a few times.
  if (receiving->bytes.size() < receiving->filled + kReadPiece)
    receiving->bytes.resize(std::max(receiving->bytes.size() * 2, receiving->filled + kReadPiece));
  char* into = receiving->bytes.data() + receiving->filled;
  GInputStream* body = receiving->body.get();
  g_input_stream_read_async(body, into, kReadPiece, G_PRIORITY_DEFAULT, nullptr, on_piece,
                            receiving.release());
}

void receive_upload(WebKitURISchemeRequest* request, const std::shared_ptr<TextTokens>& tokens) {
  std::string token(token_of(request));
  if (!tokens->start_upload(token)) return finish_message(request, 404, "No such upload");
  auto receiving = std::make_unique<Receiving>();
  receiving->tokens = tokens;
  receiving->token = std::move(token);
  receiving->request = retain(request);
  receiving->body.reset(webkit_uri_scheme_request_get_http_body(request));
  if (!receiving->body) {  // an empty body is an empty text
    tokens->finish_upload(receiving->token, {});
    return finish_message(request, 200, "");
  }
  read_next(std::move(receiving));
}

}  // namespace

std::string text_url(std::string_view token) {
  return std::string(identity::kOrigin) + std::string(kTextRoute) + std::string(token);
}

std::size_t whole_utf8_end(std::string_view bytes) {
  std::size_t lead = bytes.size();
  // A sequence is at most four bytes: look back over up to three continuation bytes.
  for (std::size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
    auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    lead = bytes.size() - back;
    return length > back ? lead : bytes.size();
  }
  return bytes.size();  // no lead byte nearby: invalid, and the check will say so
}

void add_text_route(std::shared_ptr<TextTokens> tokens) {
  add_scheme_route(std::string(kTextRoute), [tokens](WebKitURISchemeRequest* request) {
    if (method_is(request, "GET")) return serve_read(request, *tokens);
    if (method_is(request, "POST")) return receive_upload(request, tokens);
    finish_message(request, 404, "No such text");
  });
}

}  // namespace ondeo::store
