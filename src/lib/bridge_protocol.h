// The bridge's wire format and its checks, free of any web view so they can be
// tested directly. A request is the text {"cmd": name, "args": {...}}; the
// answer is {"ok": true, "value": ...} or {"ok": false, "error": text}.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "command_table.h"

namespace ondeo {

// Requests above this size are refused before parsing. The largest legitimate request is the
// saved copy of a film catalog: about 100 MB of text for 300,000 films.
inline constexpr std::size_t kMaxRequestBytes = 512 * 1024 * 1024;

struct BridgeCall {
  std::string command;
  Json args;
};

// The parsed call, or the error text to answer with.
std::variant<BridgeCall, std::string> parse_bridge_request(
    std::string_view text, std::size_t max_bytes = kMaxRequestBytes);

// The command the call may run (granted, arguments fit its schema), or the
// error text: "Command {} not allowed by ACL" for unknown and ungranted names.
std::variant<const Command*, std::string> authorize_call(const CommandTable& table,
                                                         const BridgeCall& call);

// The answer text for the page. Never throws (invalid UTF-8 is replaced).
std::string encode_reply(const Reply& reply);

}  // namespace ondeo
