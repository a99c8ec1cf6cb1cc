// libFuzzer target for the store reader: no input may crash it, exhaust the
// stack or leak; whatever it accepts must write back to text that reads back
// to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "store/store_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ondeo::store;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadResult first = read_store_document(text);
  if (!first.ok) return 0;
  Entries entries;
  for (const auto& [key, value] : first.object.items())
    entries[key] = std::make_shared<const Json>(value);
  std::string written = write_store_document(entries);
  ReadResult second = read_store_document(written);
  if (!second.ok || second.object != first.object) std::abort();
  return 0;
}
