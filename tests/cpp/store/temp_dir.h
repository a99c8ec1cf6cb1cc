// A fresh directory under $TMPDIR, removed with everything in it at the end of a test.
#pragma once

#include <glib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ondeo::store::testing {

class TempDir {
 public:
  // g_dir_make_tmp creates a new directory from the template under the system temporary folder and
  // returns a string the caller must free, so it is copied into path_ before g_free.
  TempDir() {
    char* made = g_dir_make_tmp("ondeo-store-XXXXXX", nullptr);
    path_ = made;
    g_free(made);
  }
  // Owner permissions are added back first, because a test may leave the folder without write
  // access and remove_all could then not delete its entries; errors are ignored.
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace ondeo::store::testing
