/*
 * Builds the one-line loadfile command, tagged with a fixed request id, and reads replies by that
 * id so the answer can be told apart from events.
 */
#include "address_handover.h"

#include "lib/command_table.h"

namespace ondeo::mpv {
namespace {

constexpr int kLoadfileRequestId = 1;

}  // namespace

std::string loadfile_request(std::string_view url) {
  Json request{{"command", {"loadfile", url}}, {"request_id", kLoadfileRequestId}};
  // Compact single-line JSON; invalid UTF-8 is replaced instead of throwing, and the newline ends
  // the message.
  return request.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<bool> loadfile_answer(std::string_view line) {
  Json answer = Json::parse(line, nullptr, /*allow_exceptions=*/false);
  // A line that is not JSON counts as a refusal, not as an event to skip.
  if (answer.is_discarded()) return false;
  if (!answer.is_object()) return std::nullopt;
  auto id = answer.find("request_id");
  if (id == answer.end() || *id != kLoadfileRequestId) return std::nullopt;
  auto error = answer.find("error");
  return error != answer.end() && *error == "success";
}

}  // namespace ondeo::mpv
