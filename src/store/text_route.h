// The page's direct path to large store texts: ondeo://app/__store/<token>.
// GET with a read token answers the text (UTF-8, from the stored value, no
// copy); POST with an upload token receives a body, checks it is UTF-8 and
// keeps it for `store.set_with_text`. Any other token or method gets 404.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "store/text_tokens.h"

namespace ondeo::store {

inline constexpr std::string_view kTextRoute = "/__store/";

// The address the page uses for `token`.
std::string text_url(std::string_view token);

// Registers the route (main thread, at start-up). Requests still being
// received keep `tokens` alive.
void add_text_route(std::shared_ptr<TextTokens> tokens);

// Where the whole-character prefix of `bytes` ends: before a trailing
// sequence that is cut short (a body arrives in arbitrary pieces).
std::size_t whole_utf8_end(std::string_view bytes);

}  // namespace ondeo::store
