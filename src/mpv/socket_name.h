// Names of the per-launch files the player and the host share. Pure: no I/O.
#pragma once

#include <string>
#include <string_view>

namespace ondeo::mpv {

// Keeps only ASCII letters, digits and "-" of a playback id, so that the id
// given by the page can never leave the private directory or name another file.
std::string sanitise_playback_id(std::string_view playback_id);

// "ondeo-mpv-<sanitised id>.sock".
std::string ipc_socket_file_name(std::string_view playback_id);

// Name of the per-user directory under the temporary directory that holds the
// player's IPC sockets: "ondeo-mpv-<uid>".
std::string private_directory_name(unsigned uid);

}  // namespace ondeo::mpv
