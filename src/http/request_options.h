// What the page asks http.fetch for, checked before anything goes on the wire.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ondeo::http {

struct RequestOptions {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // raw bytes; empty for none
  std::optional<unsigned> connect_timeout_ms;
};

// Arguments: `url` (http or https), optional `method`, `headers` ([[name, value], …]),
// `body` (base64) and `connectTimeout` (milliseconds). Answers the options or the
// error text for the page. Refuses header names or values that would break the
// request line (CR, LF, NUL), so page data can never add headers of its own.
std::variant<RequestOptions, std::string> parse_request_options(const nlohmann::json& args);

}  // namespace ondeo::http
