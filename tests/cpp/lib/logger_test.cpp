/*
 * Tests the logger's two pure helpers and its rotating file. redact_urls cuts each address down to
 * scheme and host, format_log_line stamps lines in UTC with milliseconds and flattens newlines,
 * and RotatingLogFile keeps the current file within a byte limit plus one previous file with the
 * suffix ".1".
 */
#include "lib/logger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ondeo {
namespace {

TEST(Logger, RedactsAddressesDownToSchemeAndHost) {
  // Path and query become "…" and user info is dropped. A bare host with no path, and "://" with
  // no scheme in front, stay as they are.
  const std::pair<const char*, const char*> cases[] = {
      {"no address here", "no address here"},
      {"GET http://portal.tv:8080/live/user/secret/1.ts failed",
       "GET http://portal.tv:8080/… failed"},
      {"https://u:p@host.example/path?token=1", "https://host.example/…"},
      {"player_api.php at 'http://h/player_api.php?username=a&password=b'",
       "player_api.php at 'http://h/…'"},
      {"bare host https://example.org", "bare host https://example.org"},
      {"two http://a/x and https://b/y", "two http://a/… and https://b/…"},
      {"odd ://nothing", "odd ://nothing"},
  };
  for (const auto& [message, expected] : cases) EXPECT_EQ(redact_urls(message), expected);
}

TEST(Logger, LinesAreUtcStampedAndSingleLine) {
  // The time is given in microseconds and shown truncated to milliseconds (.123), and the embedded
  // newline becomes a space.
  EXPECT_EQ(format_log_line(1700000000123456, "WARN", "libsoup", "a\nb"),
            "2023-11-14T22:13:20.123Z WARN libsoup: a b\n");
}

class TempDir {
 public:
  TempDir() {
    // The random seed plus this object's address gives each instance its own directory, so runs
    // and instances do not share files.
    path_ = std::filesystem::temp_directory_path() /
            ("ondeo-log-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Logger, RotatesBeforeTheLimitKeepingOnePreviousFile) {
  TempDir dir;
  const auto file = dir.path() / "ondeo.log";
  {
    RotatingLogFile log(file.string(), 100);
    // With a limit of 100, a fourth 30-byte line would make 120 bytes, so the file rotates before
    // that line is written.
    for (int i = 0; i < 9; ++i) log.append(std::string(29, char('a' + i)) + "\n");  // 30 bytes each
    // 9 lines: files of 3 lines each; the current holds g..i, the previous d..f.
  }
  EXPECT_EQ(read(file), std::string(29, 'g') + "\n" + std::string(29, 'h') + "\n" +
                            std::string(29, 'i') + "\n");
  EXPECT_EQ(read(file.string() + ".1").substr(0, 29), std::string(29, 'd'));
  EXPECT_LE(std::filesystem::file_size(file), 100u);

  // Reopening continues the same file and keeps honouring the limit.
  RotatingLogFile reopened(file.string(), 100);
  // A single 150-byte entry over the limit first moves the g..i file to ".1", then leaves the
  // current file at exactly 100 bytes, cutting the entry to the limit.
  reopened.append(std::string(150, 'z'));
  EXPECT_EQ(std::filesystem::file_size(file), 100u);
  EXPECT_EQ(read(file.string() + ".1").substr(0, 29), std::string(29, 'g'));
}

}  // namespace
}  // namespace ondeo
