// Strict reader for store documents. Containers being built live on an explicit
// stack instead of the call stack, so a file nested a million levels deep is
// refused at level 129 without any risk of overflow.
#include <charconv>
#include <vector>

#include "store/store_format.h"

namespace ondeo::store {
namespace {

// Only the four JSON whitespace bytes count; anything else, such as a form feed, is left for the
// grammar to reject.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Works as a state machine. expect_ says which token may come next, stack_ holds the containers
// still open, and each finished value goes to add() on the innermost one. Every step reports
// failure by returning false after fail() records the message, so callers only pass false along.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  ReadResult run();

 private:
  // What the next token may be.
  enum class Expect { KeyOrClose, Key, ValueOrClose, Value, CommaOrClose };
  // An object's pending name lives in its own frame between reading the name and adding its value,
  // so nested objects do not overwrite each other's keys.
  struct Frame {
    Json container;
    std::string key;  // pending member name while an object's value is read
  };

  // The offset in the message is pos_ at the moment of the call, so callers move pos_ to the
  // offending byte before failing.
  bool fail(std::string_view why) {
    error_ = std::string(why) + " at byte " + std::to_string(pos_);
    return false;
  }
  void skip_space() {
    while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
  }
  bool at_end() const { return pos_ >= text_.size(); }
  // There is no bounds check, so every caller tests at_end() first.
  char peek() const { return text_[pos_]; }

  bool open(Json container, Expect next);
  bool close();
  bool add(Json value);
  bool read_scalar(Json& out);
  bool read_literal(std::string_view word, Json value, Json& out);
  bool read_number(Json& out);
  bool read_string(std::string& out);
  bool read_escape(std::string& out);
  bool read_hex4(unsigned& out);
  bool copy_utf8_sequence(std::string& out);

  std::string_view text_;
  size_t pos_ = 0;
  std::vector<Frame> stack_;
  Expect expect_ = Expect::KeyOrClose;
  // Holds the top object once its closing brace pops the last frame; done_ is set at the same time
  // and ends the loop in run().
  Json result_;
  bool done_ = false;
  std::string error_;
};

// Only an object is accepted at top level: a leading '[' or a scalar is refused before the loop
// starts. Each pass of the loop skips whitespace and consumes one token, chosen by expect_.
ReadResult Reader::run() {
  skip_space();
  if (at_end() || peek() != '{') {
    fail("expected an object");
    return {false, {}, error_};
  }
  ++pos_;
  // Cannot fail here, because the stack is still empty.
  open(Json::object(), Expect::KeyOrClose);
  bool good = true;
  while (good && !done_) {
    skip_space();
    if (at_end()) {
      good = fail("unexpected end of text");
      break;
    }
    char c = peek();
    switch (expect_) {
      case Expect::KeyOrClose:
      case Expect::Key:
        // Key, the state after a comma, does not accept '}', so {"a":1,} is refused with "expected
        // a member name".
        if (expect_ == Expect::KeyOrClose && c == '}') {
          ++pos_;
          good = close();
          break;
        }
        if (c != '"') {
          good = fail("expected a member name");
          break;
        }
        good = read_string(stack_.back().key);
        if (!good) break;
        skip_space();
        if (at_end() || peek() != ':') {
          good = fail("expected ':'");
          break;
        }
        ++pos_;
        expect_ = Expect::Value;
        break;
      case Expect::ValueOrClose:
      case Expect::Value:
        // Likewise, after a comma in an array a ']' reaches read_scalar and fails with "expected a
        // value", so trailing commas are refused.
        if (expect_ == Expect::ValueOrClose && c == ']') {
          ++pos_;
          good = close();
        } else if (c == '{') {
          ++pos_;
          good = open(Json::object(), Expect::KeyOrClose);
        } else if (c == '[') {
          ++pos_;
          good = open(Json::array(), Expect::ValueOrClose);
        } else {
          Json value;
          // add() moves the state to CommaOrClose.
          good = read_scalar(value) && add(std::move(value));
        }
        break;
      case Expect::CommaOrClose: {
        bool in_object = stack_.back().container.is_object();
        // The byte is consumed up front; the failure branch steps back one so the reported offset
        // is the bad byte itself.
        ++pos_;
        if (c == ',')
          expect_ = in_object ? Expect::Key : Expect::Value;
        else if (c == (in_object ? '}' : ']'))
          good = close();
        else
          good = (--pos_, fail(in_object ? "expected ',' or '}'" : "expected ',' or ']'"));
        break;
      }
    }
  }
  // Runs only after the top object closed; anything but whitespace after it is refused.
  if (good) {
    skip_space();
    if (!at_end()) good = fail("unexpected text after the object");
  }
  if (!good) return {false, {}, error_};
  return {true, std::move(result_), {}};
}

bool Reader::open(Json container, Expect next) {
  // The stack size counts open containers, including the top object. Levels 1 to 128 are therefore
  // allowed, and opening the 129th fails before it is pushed.
  if (static_cast<int>(stack_.size()) >= kMaxNesting)
    return fail("nesting deeper than " + std::to_string(kMaxNesting) + " levels");
  stack_.push_back({std::move(container), {}});
  expect_ = next;
  return true;
}

bool Reader::close() {
  // Popping the last frame means the top object has ended, so it becomes the result. Otherwise the
  // finished container is added to its parent like any other value, which also sets the state to
  // CommaOrClose.
  Json finished = std::move(stack_.back().container);
  stack_.pop_back();
  if (stack_.empty()) {
    result_ = std::move(finished);
    done_ = true;
    return true;
  }
  return add(std::move(finished));
}

bool Reader::add(Json value) {
  Frame& top = stack_.back();
  if (top.container.is_object())
    top.container[top.key] = std::move(value);  // a later duplicate replaces the earlier one
  else
    top.container.push_back(std::move(value));
  // After any value, the next token must be a comma or the close of the current container.
  expect_ = Expect::CommaOrClose;
  return true;
}

bool Reader::read_scalar(Json& out) {
  switch (peek()) {
    case '"': {
      std::string text;
      if (!read_string(text)) return false;
      out = std::move(text);
      return true;
    }
    case 't':
      return read_literal("true", true, out);
    case 'f':
      return read_literal("false", false, out);
    case 'n':
      return read_literal("null", nullptr, out);
    default:
      if (peek() == '-' || is_digit(peek())) return read_number(out);
      return fail("expected a value");
  }
}

bool Reader::read_literal(std::string_view word, Json value, Json& out) {
  // substr clips at the end of the text, so a truncated word such as "tru" fails the comparison.
  // Text glued to a whole word, as in "truex", is caught afterwards in the CommaOrClose state.
  if (text_.substr(pos_, word.size()) != word) return fail("expected a value");
  pos_ += word.size();
  out = std::move(value);
  return true;
}

// JSON number grammar, then the narrowest fitting kind: signed, unsigned, double.
bool Reader::read_number(Json& out) {
  size_t start = pos_;
  auto digits = [&] {
    size_t from = pos_;
    while (!at_end() && is_digit(peek())) ++pos_;
    return pos_ > from;
  };
  if (peek() == '-') ++pos_;
  if (at_end() || !is_digit(peek())) return fail("malformed number");
  // A leading zero takes no further digits: in "012" only "0" is read, and the '1' then fails as
  // "expected ',' or '}'".
  if (peek() == '0')
    ++pos_;
  else
    digits();
  bool integral = true;
  if (!at_end() && peek() == '.') {
    ++pos_;
    integral = false;
    if (!digits()) return fail("malformed number");
  }
  if (!at_end() && (peek() == 'e' || peek() == 'E')) {
    ++pos_;
    integral = false;
    if (!at_end() && (peek() == '+' || peek() == '-')) ++pos_;
    if (!digits()) return fail("malformed number");
  }
  const char* first = text_.data() + start;
  const char* last = text_.data() + pos_;
  // Integers try int64 first, then uint64, then fall through to double. 18446744073709551615 stays
  // an unsigned integer, 18446744073709551616 becomes a double, and "-0" is read as the integer 0.
  if (integral) {
    std::int64_t signed_value;
    if (auto r = std::from_chars(first, last, signed_value); r.ec == std::errc() && r.ptr == last) {
      out = signed_value;
      return true;
    }
    std::uint64_t unsigned_value;
    if (auto r = std::from_chars(first, last, unsigned_value);
        r.ec == std::errc() && r.ptr == last) {
      out = unsigned_value;
      return true;
    }
  }
  double value;
  auto r = std::from_chars(first, last, value);
  if (r.ec != std::errc() || r.ptr != last) {
    // A double such as 1e400 overflows and from_chars reports out of range; pos_ goes back to the
    // start of the number so the message points at it.
    pos_ = start;
    return fail("number out of range");
  }
  out = value;
  return true;
}

// Where the string opened at `open` ends (its closing quote), or npos.
std::size_t string_end(std::string_view text, std::size_t open) {
  // A quote after an odd number of backslashes is escaped. In "a\\" the quote follows two
  // backslashes, so it ends the string. The backward scan stops at the opening quote at the
  // latest, so at - 1 - backslashes stays in range. The result only sizes the reservation; the
  // loop below still validates every byte.
  for (std::size_t at = open + 1;;) {
    at = text.find('"', at);
    if (at == std::string_view::npos) return at;
    std::size_t backslashes = 0;
    while (text[at - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return at;
    ++at;
  }
}

bool Reader::read_string(std::string& out) {
  out.clear();
  // The decoded text is never longer than its written form: one allocation, no regrowth.
  if (std::size_t end = string_end(text_, pos_); end != std::string_view::npos)
    out.reserve(end - pos_);
  ++pos_;  // opening quote
  while (true) {
    if (at_end()) return fail("unterminated string");
    // Unsigned, so the comparisons below split control bytes, ASCII and UTF-8 lead bytes by value.
    auto c = static_cast<unsigned char>(peek());
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (c == '\\') {
      if (!read_escape(out)) return false;
    } else if (c < 0x20) {
      return fail("control character in string");
    } else if (c < 0x80) {
      // A run of plain ASCII goes in one append: a saved catalog is a string of ~100 MB.
      std::size_t run = pos_ + 1;
      // The run stops at the first byte that needs its own handling: a control byte, a non-ASCII
      // byte, a quote or a backslash.
      while (run < text_.size()) {
        auto next = static_cast<unsigned char>(text_[run]);
        if (next < 0x20 || next >= 0x80 || next == '"' || next == '\\') break;
        ++run;
      }
      out.append(text_.substr(pos_, run - pos_));
      pos_ = run;
    } else if (!copy_utf8_sequence(out)) {
      return false;
    }
  }
}

bool Reader::read_hex4(unsigned& out) {
  // All four bytes are known to exist before any is read, so the loop cannot run past the end of
  // the text.
  if (pos_ + 4 > text_.size()) return fail("malformed \\u escape");
  out = 0;
  for (int i = 0; i < 4; ++i) {
    char h = text_[pos_++];
    out <<= 4;
    if (is_digit(h))
      out |= static_cast<unsigned>(h - '0');
    else if (h >= 'a' && h <= 'f')
      out |= static_cast<unsigned>(h - 'a' + 10);
    else if (h >= 'A' && h <= 'F')
      out |= static_cast<unsigned>(h - 'A' + 10);
    else
      return fail("malformed \\u escape");
  }
  return true;
}

bool Reader::read_escape(std::string& out) {
  ++pos_;  // reverse solidus
  if (at_end()) return fail("unterminated string");
  char e = text_[pos_++];
  switch (e) {
    case '"':
      out.push_back('"');
      return true;
    case '\\':
      out.push_back('\\');
      return true;
    case '/':
      out.push_back('/');
      return true;
    case 'b':
      out.push_back('\b');
      return true;
    case 'f':
      out.push_back('\f');
      return true;
    case 'n':
      out.push_back('\n');
      return true;
    case 'r':
      out.push_back('\r');
      return true;
    case 't':
      out.push_back('\t');
      return true;
    case 'u':
      break;
    default:
      return fail("unknown escape");
  }
  unsigned code;
  if (!read_hex4(code)) return false;
  if (code >= 0xDC00 && code <= 0xDFFF) return fail("lone low surrogate");
  if (code >= 0xD800 && code <= 0xDBFF) {
    unsigned low;
    if (text_.substr(pos_, 2) != "\\u") return fail("lone high surrogate");
    pos_ += 2;
    if (!read_hex4(low)) return false;
    if (low < 0xDC00 || low > 0xDFFF) return fail("lone high surrogate");
    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
  }
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
  return true;
}

// Copies one multi-byte UTF-8 character, refusing overlong forms, surrogates
// and code points above U+10FFFF.
bool Reader::copy_utf8_sequence(std::string& out) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text_[pos_ + i]); };
  unsigned char lead = byte(0);
  size_t length;
  // Only the second byte's range depends on the lead. Narrowing it for E0, ED, F0 and F4 is what
  // rejects overlong forms, surrogates and values above U+10FFFF, while C0, C1 and F5 to FF
  // already fail as leads.
  unsigned char second_min = 0x80, second_max = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead == 0xE0)
    length = 3, second_min = 0xA0;
  else if (lead == 0xED)
    length = 3, second_max = 0x9F;
  else if (lead >= 0xE1 && lead <= 0xEF)
    length = 3;
  else if (lead == 0xF0)
    length = 4, second_min = 0x90;
  else if (lead == 0xF4)
    length = 4, second_max = 0x8F;
  else if (lead >= 0xF1 && lead <= 0xF3)
    length = 4;
  else
    return fail("invalid UTF-8");
  // Checked before any byte past the lead is read, so a sequence cut off at the end of the text
  // fails instead of reading beyond it.
  if (pos_ + length > text_.size()) return fail("invalid UTF-8");
  if (byte(1) < second_min || byte(1) > second_max) return fail("invalid UTF-8");
  for (size_t i = 2; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return fail("invalid UTF-8");
  // Bytes that passed the checks are copied unchanged.
  out.append(text_.substr(pos_, length));
  pos_ += length;
  return true;
}

}  // namespace

// A fresh Reader for each call, so no state carries over from one document to the next.
ReadResult read_store_document(std::string_view text) { return Reader(text).run(); }

}  // namespace ondeo::store
