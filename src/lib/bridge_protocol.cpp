/*
 * Turns request text into a BridgeCall, gates it by the command table and argument schema, and
 * serializes replies into the page's envelope. parse_bridge_request and authorize_call return
 * error text in their variant instead of throwing.
 */
#include "bridge_protocol.h"

#include "arg_schema.h"

namespace ondeo {

std::variant<BridgeCall, std::string> parse_bridge_request(std::string_view text,
                                                           std::size_t max_bytes) {
  // Checked before parsing, so oversized text is never parsed.
  if (text.size() > max_bytes) return std::string("Bridge request too large");
  // With exceptions off, a syntax error yields a discarded value instead of a throw.
  Json request = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (request.is_discarded() || !request.is_object())
    return std::string("Malformed bridge request");
  auto cmd = request.find("cmd");
  if (cmd == request.end() || !cmd->is_string() || cmd->get_ref<const std::string&>().empty())
    return std::string("Malformed bridge request");
  auto args = request.find("args");
  // Missing args become null; present args are moved out of the parsed request.
  return BridgeCall{cmd->get<std::string>(), args == request.end() ? Json() : std::move(*args)};
}

std::variant<const Command*, std::string> authorize_call(const CommandTable& table,
                                                         const BridgeCall& call) {
  const Command* command = table.find(call.command);
  // Unknown and ungranted names get the same text.
  if (!command || !command->granted) return "Command " + call.command + " not allowed by ACL";
  if (auto problem = check_arguments(*command, call.args)) return *problem;
  return command;
}

std::string encode_reply(const Reply& reply) {
  Json envelope = reply.is_ok() ? Json{{"ok", true}, {"value", reply.value()}}
                                : Json{{"ok", false}, {"error", reply.error()}};
  // Non-ASCII stays as UTF-8 here; only invalid sequences are replaced.
  return envelope.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace ondeo
