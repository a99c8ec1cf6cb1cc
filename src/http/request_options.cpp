/*
 * Turns the page's http.fetch arguments into RequestOptions, checking url, method, headers, body
 * and connectTimeout in that order. It returns the first error text it meets, and no options at
 * all. Null or absent optional keys keep the defaults: GET, no headers, no body, no time limit.
 */
#include "http/request_options.h"

#include <glib.h>

#include <algorithm>
#include <string_view>

namespace ondeo::http {
namespace {

// RFC 9110 token characters: methods and header names.
bool is_token(std::string_view text) {
  static constexpr std::string_view kExtra = "!#$%&'*+-.^_`|~";
  // Empty text is refused, and so is any character outside letters, digits and the listed symbols.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return g_ascii_isalnum(c) || kExtra.find(c) != std::string_view::npos;
  });
}

bool is_header_value(std::string_view text) {
  // The explicit length 3 keeps NUL in the set; without it the literal would stop at the NUL.
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool is_web_address(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (!uri) return false;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  bool ok = (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0) &&
            host && *host;
  g_uri_unref(uri);
  return ok;
}

}  // namespace

std::variant<RequestOptions, std::string> parse_request_options(const nlohmann::json& args) {
  RequestOptions options;
  if (!args.contains("url") || !args["url"].is_string()) return std::string("Invalid URL");
  options.url = args["url"].get<std::string>();
  if (!is_web_address(options.url)) return std::string("Only http and https addresses are allowed");

  if (auto m = args.find("method"); m != args.end() && !m->is_null()) {
    if (!m->is_string() || !is_token(m->get_ref<const std::string&>()))
      return std::string("Invalid method");
    options.method = m->get<std::string>();
    // Upper-cased, so "get" is sent as "GET".
    std::transform(options.method.begin(), options.method.end(), options.method.begin(),
                   [](char c) { return g_ascii_toupper(c); });
  }

  if (auto h = args.find("headers"); h != args.end() && !h->is_null()) {
    if (!h->is_array()) return std::string("Invalid headers");
    for (const auto& pair : *h) {
      // Each entry must be exactly two strings; names are checked as tokens and values for CR, LF
      // and NUL.
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        return std::string("Invalid headers");
      const auto& name = pair[0].get_ref<const std::string&>();
      const auto& value = pair[1].get_ref<const std::string&>();
      if (!is_token(name) || !is_header_value(value)) return std::string("Invalid header");
      options.headers.emplace_back(name, value);
    }
  }

  if (auto b = args.find("body"); b != args.end() && !b->is_null()) {
    if (!b->is_string()) return std::string("Invalid body");
    const auto& encoded = b->get_ref<const std::string&>();
    // An empty string leaves the body empty, which http_client reads as no request body.
    if (!encoded.empty()) {
      gsize length = 0;
      guchar* raw = g_base64_decode(encoded.c_str(), &length);
      options.body.assign(reinterpret_cast<const char*>(raw), length);
      g_free(raw);
    }
  }

  if (auto t = args.find("connectTimeout"); t != args.end() && !t->is_null()) {
    // Negative or non-numeric values are refused; 0 is accepted and means no time limit, because
    // start_connect_timer returns at once when the value is 0.
    if (!t->is_number() || t->get<double>() < 0) return std::string("Invalid connect timeout");
    // Clamped to one day and cut to whole milliseconds: 1e11 becomes 86,400,000, and 1500.7
    // becomes 1500.
    options.connect_timeout_ms = static_cast<unsigned>(std::min(t->get<double>(), 86'400'000.0));
  }
  return options;
}

}  // namespace ondeo::http
