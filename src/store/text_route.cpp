#include "store/text_route.h"

#include <webkit2/webkit2.h>

#include "lib/gobject_ptr.h"
#include "lib/identity.h"
#include "lib/scheme_routes.h"

namespace ondeo::store {
namespace {

constexpr gsize kReadPiece = 1 << 20;

// Whether the address's query holds `word` ("gzip", "more"), among words joined by "&".
bool asks(WebKitURISchemeRequest* request, std::string_view word) {
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  auto mark = uri.find('?');
  if (mark == std::string_view::npos) return false;
  std::string_view query = uri.substr(mark + 1);
  while (!query.empty()) {
    auto end = query.find('&');
    if (query.substr(0, end) == word) return true;
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return false;
}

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
  // "?gzip": the body is compressed here as it streams (a custom-scheme body moves in small
  // pieces, each a turn of the main loop, so fewer bytes means far fewer turns).
  if (!asks(request, kGzipQuery))
    return finish(request, 200, body.get(), static_cast<gint64>(text.size()),
                  "text/plain; charset=utf-8");
  GObjectPtr<GInputStream> packed(gzip_reader(body.get()));
  finish(request, 200, packed.get(), -1, "application/gzip");
}

// One body being received: read in pieces on the main loop and checked as it
// comes, so no step holds the main thread for long.
struct Receiving {
  GObjectPtr<GInputStream> body;
  TextReceived done;
  std::string bytes;
  std::size_t filled = 0;
  std::size_t checked = 0;  // bytes [0, checked) are known to be whole UTF-8

  void refuse(std::string message) { done(std::nullopt, std::move(message)); }
};

void read_next(std::unique_ptr<Receiving> receiving);

void on_piece(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Receiving> r(static_cast<Receiving*>(data));
  ErrorSlot error;
  gssize count = g_input_stream_read_finish(G_INPUT_STREAM(source), result, error.out());
  if (count < 0) return r->refuse("The upload was interrupted: " + error.message());
  if (count > 0) {
    r->filled += static_cast<std::size_t>(count);
    std::string_view received(r->bytes.data(), r->filled);
    std::size_t cut = whole_utf8_end(received);
    if (cut > r->checked && !is_utf8(received.substr(r->checked, cut - r->checked)))
      return r->refuse("The uploaded text is not valid UTF-8");
    r->checked = std::max(r->checked, cut);
    return read_next(std::move(r));
  }
  r->bytes.resize(r->filled);
  if (!is_utf8(std::string_view(r->bytes).substr(r->checked)))
    return r->refuse("The uploaded text is not valid UTF-8");
  r->done(std::move(r->bytes), {});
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
  const bool more = asks(request, kMoreQuery);
  GObjectPtr<GInputStream> body(webkit_uri_scheme_request_get_http_body(request));
  if (!body) {  // an empty body is an empty text
    tokens->finish_upload(token, {}, more);
    return finish_message(request, 200, "");
  }
  if (asks(request, kGzipQuery)) body.reset(gunzip_reader(body.get()));
  auto held = std::make_shared<GObjectPtr<WebKitURISchemeRequest>>(retain(request));
  receive_text(body.get(),
               [tokens, token, held, more](std::optional<std::string> text, std::string refusal) {
                 if (!text) {
                   tokens->drop_upload(token);
                   return finish_message(held->get(), 400, refusal);
                 }
                 tokens->finish_upload(token, std::move(*text), more);
                 finish_message(held->get(), 200, "");
               });
}

}  // namespace

GInputStream* gzip_reader(GInputStream* plain) {
  // Level 1: JSON text still shrinks about tenfold, at a fraction of the default's cost.
  GObjectPtr<GZlibCompressor> compressor(g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP, 1));
  return g_converter_input_stream_new(plain, G_CONVERTER(compressor.get()));
}

GInputStream* gunzip_reader(GInputStream* packed) {
  GObjectPtr<GZlibDecompressor> decompressor(
      g_zlib_decompressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP));
  return g_converter_input_stream_new(packed, G_CONVERTER(decompressor.get()));
}

void receive_text(GInputStream* body, TextReceived done) {
  auto receiving = std::make_unique<Receiving>();
  receiving->body = retain(body);
  receiving->done = std::move(done);
  read_next(std::move(receiving));
}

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
