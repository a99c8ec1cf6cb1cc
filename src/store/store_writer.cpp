// Writes store documents in their pretty form. Recursion is bounded because
// every stored value passed fits_in_store.
#include <charconv>
#include <cmath>
#include <vector>

#include "store/store_format.h"

namespace ondeo::store {
namespace {

void indent(int level, std::string& out) { out.append(static_cast<size_t>(level) * 2, ' '); }

// Escapes only the quotation mark, the reverse solidus and control characters;
// everything else, non-ASCII included, stays as UTF-8.
bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

void write_string(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Reserved exactly, so that a large text is not moved again and again as the output grows.
  std::size_t extra = 2;
  for (unsigned char c : text)
    if (needs_escape(c))
      extra += c < 0x20 && c != '\b' && c != '\f' && c != '\n' && c != '\r' && c != '\t' ? 5 : 1;
  if (out.capacity() < out.size() + text.size() + extra) {
    out.reserve(std::max(out.size() + text.size() + extra, out.capacity() * 2));
  }
  out.push_back('"');
  for (std::size_t at = 0; at < text.size();) {
    // Runs of characters written as they are go in one append: a saved catalog is
    // a string of ~100 MB.
    std::size_t run = at;
    while (run < text.size() && !needs_escape(static_cast<unsigned char>(text[run]))) ++run;
    out.append(text.substr(at, run - at));
    if (run == text.size()) break;
    auto c = static_cast<unsigned char>(text[run]);
    at = run + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xf]);
    }
  }
  out.push_back('"');
}

// Shortest text that reads back to the same double, with a plain exponent
// ("1e21", "1e-7") rather than the C library's "1e+21" and "1e-07".
void write_double(double value, std::string& out) {
  if (!std::isfinite(value)) {  // JSON has no spelling for these
    out += "null";
    return;
  }
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string_view text(buf, static_cast<size_t>(end - buf));
  auto e = text.find('e');
  if (e == std::string_view::npos) {
    out += text;
    return;
  }
  out += text.substr(0, e + 1);
  size_t i = e + 1;
  if (text[i] == '+')
    ++i;
  else if (text[i] == '-')
    out.push_back(text[i++]);
  while (i + 1 < text.size() && text[i] == '0') ++i;
  out += text.substr(i);
}

template <typename Integer>
void write_integer(Integer value, std::string& out) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, end);
}

}  // namespace

void write_pretty_value(const Json& value, int level, std::string& out) {
  switch (value.type()) {
    case Json::value_t::null:
      out += "null";
      break;
    case Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      break;
    case Json::value_t::number_integer:
      write_integer(value.get<std::int64_t>(), out);
      break;
    case Json::value_t::number_unsigned:
      write_integer(value.get<std::uint64_t>(), out);
      break;
    case Json::value_t::number_float:
      write_double(value.get<double>(), out);
      break;
    case Json::value_t::string:
      write_string(value.get_ref<const std::string&>(), out);
      break;
    case Json::value_t::array: {
      if (value.empty()) {
        out += "[]";
        break;
      }
      out += "[\n";
      bool first = true;
      for (const auto& item : value) {
        if (!first) out += ",\n";
        first = false;
        indent(level + 1, out);
        write_pretty_value(item, level + 1, out);
      }
      out.push_back('\n');
      indent(level, out);
      out.push_back(']');
      break;
    }
    case Json::value_t::object: {
      if (value.empty()) {
        out += "{}";
        break;
      }
      out += "{\n";
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ",\n";
        first = false;
        indent(level + 1, out);
        write_string(key, out);
        out += ": ";
        write_pretty_value(item, level + 1, out);
      }
      out.push_back('\n');
      indent(level, out);
      out.push_back('}');
      break;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded:
      out += "null";
      break;
  }
}

std::string write_store_document(const Entries& entries) {
  if (entries.empty()) return "{}";
  std::string out = "{\n";
  bool first = true;
  for (const auto& [key, value] : entries) {
    if (!first) out += ",\n";
    first = false;
    out += "  ";
    write_string(key, out);
    out += ": ";
    write_pretty_value(*value, 1, out);
  }
  out += "\n}";
  return out;
}

int nesting_depth(const Json& value) {
  struct Pending {
    const Json* value;
    int depth;
  };
  std::vector<Pending> todo{{&value, 0}};
  int deepest = 0;
  while (!todo.empty()) {
    auto [current, depth] = todo.back();
    todo.pop_back();
    if (!current->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    for (const auto& child : *current)
      if (child.is_structured()) todo.push_back({&child, depth + 1});
  }
  return deepest;
}

}  // namespace ondeo::store
