// Checks a call's arguments against its command's schema before the handler
// runs, so handlers never see a missing or mistyped key.
#pragma once

#include <optional>
#include <string>

#include "command_table.h"

namespace ondeo {

// Null when `args` fit `command.args`; otherwise the error text for the page,
// e.g. "command open_link missing required key url". A null `args` counts as {}.
// Keys not in the schema are ignored.
std::optional<std::string> check_arguments(const Command& command, const Json& args);

}  // namespace ondeo
