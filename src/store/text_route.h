// The page's direct path to large store texts: ondeo://app/__store/<token>.
// GET with a read token answers the text (UTF-8, from the stored value, no
// copy); POST with an upload token receives a body, checks it is UTF-8 and
// keeps it for `store.set_with_text`. Any other token or method gets 404.
// With "?gzip" the read answers the text gzip-compressed and the upload body
// is gzip; the stored text is the same either way. An upload body posted with
// "?more" is one piece of the text: the next POST to the token brings the
// next piece, until one comes without it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "store/text_tokens.h"

typedef struct _GInputStream GInputStream;

namespace ondeo::store {

inline constexpr std::string_view kTextRoute = "/__store/";
inline constexpr std::string_view kGzipQuery = "gzip";
inline constexpr std::string_view kMoreQuery = "more";

// The address the page uses for `token`.
std::string text_url(std::string_view token);

// Registers the route (main thread, at start-up). Requests still being
// received keep `tokens` alive.
void add_text_route(std::shared_ptr<TextTokens> tokens);

// Streams that compress (level 1) or decompress gzip as they are read, in
// small pieces; the caller owns the new stream, which holds `plain`/`packed`.
GInputStream* gzip_reader(GInputStream* plain);
GInputStream* gunzip_reader(GInputStream* packed);

// Reads `body` to its end in pieces on the main loop, checking it is UTF-8 as
// it comes; `done` gets the text, or nothing and the reason it was refused.
using TextReceived = std::function<void(std::optional<std::string> text, std::string refusal)>;
void receive_text(GInputStream* body, TextReceived done);

// Where the whole-character prefix of `bytes` ends: before a trailing
// sequence that is cut short (a body arrives in arbitrary pieces).
std::size_t whole_utf8_end(std::string_view bytes);

}  // namespace ondeo::store
