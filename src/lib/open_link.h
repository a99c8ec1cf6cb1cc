// `open_link`: opens a web or mail address in the desktop's default program.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_table.h"

namespace ondeo {

// Pure: whether `url` may be handed to a launcher ("http://", "https://" or
// "mailto:", and no control character: below 32, or 127 to 159).
bool is_openable_link(std::string_view url);

// Pure: whether this system is the Windows subsystem for Linux, from its
// environment markers and the kernel release text (/proc/sys/kernel/osrelease).
bool is_wsl(bool has_wsl_environment, std::string_view kernel_release);

// Pure: the launchers to try, in order, each with `url` as its last argument.
std::vector<std::vector<std::string>> link_launchers(const std::string& url, bool wsl);

// Registers `open_link {url}`. The launchers run asynchronously, one after the
// other, so the window keeps running while one waits for its program.
void register_open_link(CommandTable& table);

}  // namespace ondeo
