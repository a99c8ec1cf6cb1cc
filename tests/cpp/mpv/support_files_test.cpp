/*
 * Checks write_support_file, which writes text under a name into a directory it creates and
 * returns the file's path, or nothing when it cannot. It also checks the line format of
 * kInputConf.
 */
#include "mpv/support_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "test_temp_dir.h"

namespace ondeo::mpv {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SupportFiles, CreatesTheDirectoryAndReplacesEarlierCopies) {
  TestTempDir temp;
  auto dir = temp.path() / "cache" / "ch.mirsel.ondeo";
  // The first write creates the nested directory. The second replaces the file, and only that one
  // file remains afterwards.
  auto first = write_support_file(dir, kInputConfName, "old\n");
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, (dir / "mpv-input.conf").string());
  auto second = write_support_file(dir, kInputConfName, kInputConf);
  ASSERT_TRUE(second);
  EXPECT_EQ(read_file(*second), kInputConf);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
      << "no temporary file is left behind";
}

TEST(SupportFiles, UnwritableDirectoryGivesNoFile) {
  TestTempDir temp;
  auto blocker = temp.path() / "not-a-dir";
  // A regular file stands where a parent directory is needed, so the directory cannot be created.
  std::ofstream(blocker) << "x";
  EXPECT_FALSE(write_support_file(blocker / "sub", kSubtitleScriptName, kSubtitleScript));
}

// Each line is a key name, one space, then its command. The key order is fixed, and the text ends
// with a newline.
TEST(SupportFiles, InputConfHasOneBindingPerLine) {
  std::istringstream lines{std::string(kInputConf)};
  std::string line;
  std::vector<std::string> keys;
  while (std::getline(lines, line)) {
    auto space = line.find(' ');
    ASSERT_NE(space, std::string::npos) << line;
    keys.push_back(line.substr(0, space));
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"ESC", "BS", "ENTER", "KP_ENTER", "LEFT", "RIGHT", "UP",
                                            "DOWN", "a", "A", "s", "S"}));
  EXPECT_EQ(kInputConf.back(), '\n');
}

}  // namespace
}  // namespace ondeo::mpv
