/*
 * Checks IPC socket naming. ipc_socket_file_name keeps only the ASCII letters, digits and hyphens
 * of the playback id between a fixed prefix and .sock, so slashes, dots, spaces, underscores,
 * non-ASCII bytes and NUL vanish. private_directory_name appends the numeric user id.
 */
#include "mpv/socket_name.h"

#include <gtest/gtest.h>

namespace ondeo::mpv {
namespace {

TEST(SocketName, KeepsOnlyAsciiLettersDigitsAndHyphens) {
  struct Case {
    std::string playback_id;
    std::string file_name;
  } cases[] = {
      {"a/b c", "ondeo-mpv-abc.sock"},
      {"3f2b9c1e-0d4a-4f6e-9b7a-1c2d3e4f5a6b",
       "ondeo-mpv-3f2b9c1e-0d4a-4f6e-9b7a-1c2d3e4f5a6b.sock"},
      {"../../etc/passwd", "ondeo-mpv-etcpasswd.sock"},
      {"é_ü.Z9\n", "ondeo-mpv-Z9.sock"},
      {std::string("a\0b", 3), "ondeo-mpv-ab.sock"},
      {"", "ondeo-mpv-.sock"},
  };
  for (const auto& c : cases) EXPECT_EQ(ipc_socket_file_name(c.playback_id), c.file_name);
}

TEST(SocketName, PrivateDirectoryIsPerUser) {
  EXPECT_EQ(private_directory_name(1000), "ondeo-mpv-1000");
  EXPECT_EQ(private_directory_name(0), "ondeo-mpv-0");
}

}  // namespace
}  // namespace ondeo::mpv
