// The byte format of store files: a pretty-printed JSON object (two-space
// indent, "{}" when empty, no final line feed) and a strict, non-recursive
// reader for it. Pure functions; safe on any thread.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace ondeo::store {

using Json = nlohmann::json;

// Values are immutable once stored, so a save can snapshot a store by copying
// pointers and serialise it on another thread without holding the store's lock.
using Value = std::shared_ptr<const Json>;
using Entries = std::map<std::string, Value>;

// A file may nest arrays and objects this deep (the top-level object counts as one).
inline constexpr int kMaxNesting = 128;

// Nesting of a value on its own: 0 for scalars, 1 for a flat array or object.
// Iterative, so any value the bridge hands over can be measured.
int nesting_depth(const Json& value);

// True when `value` can be stored as an entry and read back from the file.
inline bool fits_in_store(const Json& value) { return nesting_depth(value) < kMaxNesting; }

// The whole file's bytes for these entries. Every value must fit_in_store.
std::string write_store_document(const Entries& entries);

// One value in the same pretty form, starting at the given indent level.
void write_pretty_value(const Json& value, int indent_level, std::string& out);

struct ReadResult {
  bool ok = false;
  Json object;        // the document's object when ok
  std::string error;  // why the text was refused otherwise, with the byte offset
};

// Reads a document: optional whitespace, one object, optional whitespace.
// Nesting deeper than kMaxNesting is refused; a later duplicate key wins.
// Never recurses, so no input can exhaust the stack.
ReadResult read_store_document(std::string_view text);

}  // namespace ondeo::store
