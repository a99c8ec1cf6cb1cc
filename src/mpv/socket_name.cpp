/*
 * Builds the names of the files shared with the player. Only the socket name depends on the page's
 * id, and that id first passes through sanitise_playback_id.
 */
#include "socket_name.h"

namespace ondeo::mpv {

std::string sanitise_playback_id(std::string_view playback_id) {
  std::string kept;
  for (char c : playback_id) {
    // The letters are tested by range rather than with std::isalnum, so locale and non-ASCII bytes
    // never count. For example, "a/../b" keeps "ab".
    bool ascii_alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (ascii_alnum || c == '-') kept.push_back(c);
  }
  return kept;
}

std::string ipc_socket_file_name(std::string_view playback_id) {
  return "ondeo-mpv-" + sanitise_playback_id(playback_id) + ".sock";
}

std::string private_directory_name(unsigned uid) { return "ondeo-mpv-" + std::to_string(uid); }

}  // namespace ondeo::mpv
