// The IPC message that gives the player its address, and the reading of the
// player's answer. Pure: no I/O.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ondeo::mpv {

// One line asking the player to open `url` exactly as given.
std::string loadfile_request(std::string_view url);

// Reading of one line while waiting for the answer to loadfile_request():
// nothing for lines that are not that answer (events), else whether the
// player accepted the address.
std::optional<bool> loadfile_answer(std::string_view line);

}  // namespace ondeo::mpv
