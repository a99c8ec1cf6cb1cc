// `log.write`: lets the host's own parts log through the same writer. Not
// granted to the page.
#pragma once

#include "command_table.h"

namespace ondeo {

void register_log_service(CommandTable& table);

}  // namespace ondeo
