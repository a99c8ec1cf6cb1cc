// Store files on disk: names, atomic replacement, permissions, damaged files.
#include "store/store_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "temp_dir.h"

namespace ondeo::store {
namespace {
namespace fs = std::filesystem;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// Keeps only the owner, group and other permission bits, so tests can compare against 0600 or 0700
// whatever file-type bits st_mode also holds.
unsigned mode_of(const fs::path& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

// Lists one directory level by file name, sorted so that comparisons don't depend on the order the
// filesystem returns entries in.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Names with a leading dot are accepted, but "." and "..", separators, spaces, colons, control
// bytes and non-ASCII bytes are refused, and the length limit is exactly 200 characters.
TEST(StoreNames, AcceptsOnlyPlainFileNames) {
  for (const char* good :
       {"ondeo-state.bin", "catalog-12-live.json", "home-a_b.json", "x", ".hidden"})
    EXPECT_TRUE(is_valid_store_name(good)) << good;
  for (const char* bad :
       {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", "a b", "é.bin", "a\nb", "a:b"})
    EXPECT_FALSE(is_valid_store_name(bad)) << bad;
  EXPECT_TRUE(is_valid_store_name(std::string(200, 'a')));
  EXPECT_FALSE(is_valid_store_name(std::string(201, 'a')));
}

// With umask 022 a plain create would give 0644 and 0755, so expecting 0600 and 0700 shows the
// writer sets these modes itself; the nested folder does not exist yet, so the first save must
// create it.
TEST(StoreFiles, ReplacesOwnerOnlyFileInOwnerOnlyFolder) {
  TempDir tmp;
  auto dir = tmp.path() / "share" / "ch.mirsel.ondeo";
  auto file = dir / "ondeo-state.bin";
  ::umask(022);
  // Success is an empty result, so ASSERT_FALSE; a failure carries the error text, which the
  // read-only test dereferences.
  ASSERT_FALSE(replace_file_atomically(file, "{}"));
  EXPECT_EQ(read_text(file), "{}");
  EXPECT_EQ(mode_of(file), 0600u);
  EXPECT_EQ(mode_of(dir), 0700u);
  ASSERT_FALSE(replace_file_atomically(file, "{\n  \"a\": 1\n}"));
  EXPECT_EQ(read_text(file), "{\n  \"a\": 1\n}");
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"ondeo-state.bin"});  // no temporary left
}

// The callback returning false makes the save fail before the old file is replaced, so both the
// old text and its Loaded state survive.
TEST(StoreFiles, AnInterruptedSaveLeavesTheOldFileWhole) {
  TempDir tmp;
  auto file = tmp.path() / "ondeo-state.bin";
  ASSERT_FALSE(replace_file_atomically(file, "{\n  \"old\": true\n}"));
  auto error = replace_file_atomically(file, "{\n  \"new\": true\n}", [] { return false; });
  ASSERT_TRUE(error);
  EXPECT_EQ(read_text(file), "{\n  \"old\": true\n}");
  EXPECT_EQ(read_store_file(file).state, FileState::Loaded);
  // The next save clears what the interrupted one left behind.
  ASSERT_FALSE(replace_file_atomically(file, "{}"));
  // Only the store file is left, so whatever the failed save left behind was removed by the
  // successful one.
  EXPECT_EQ(names_in(tmp.path()), std::vector<std::string>{"ondeo-state.bin"});
}

TEST(StoreFiles, ReportsTheSystemErrorWhenTheFolderIsReadOnly) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  TempDir tmp;
  // Read and execute without write on the folder make creating a file there fail, and the error is
  // the system's message for that.
  fs::permissions(tmp.path(), fs::perms::owner_read | fs::perms::owner_exec);
  auto error = replace_file_atomically(tmp.path() / "x.bin", "{}");
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, "Permission denied");
}

// Missing is only for an absent path; empty text, a non-object, trailing bytes, a cut object and
// even a directory all count as Damaged, each with a non-empty problem.
TEST(StoreFiles, TellsMissingFromDamaged) {
  TempDir tmp;
  EXPECT_EQ(read_store_file(tmp.path() / "none.bin").state, FileState::Missing);
  for (const char* text : {"", "[]", "{} trailing", "{\"a\":"}) {
    write_text(tmp.path() / "bad.bin", text);
    auto loaded = read_store_file(tmp.path() / "bad.bin");
    EXPECT_EQ(loaded.state, FileState::Damaged) << text;
    EXPECT_FALSE(loaded.problem.empty());
  }
  fs::create_directory(tmp.path() / "dir.bin");
  EXPECT_EQ(read_store_file(tmp.path() / "dir.bin").state, FileState::Damaged);
}

// Five damaged files are moved aside in turn and the sleep keeps their names apart; only the
// newest three, moved[2] to moved[4], remain, and comparing them with the sorted listing means
// these names sort in the order they were made.
TEST(StoreFiles, MovesDamagedFilesAsideAndKeepsTheNewestThree) {
  TempDir tmp;
  auto file = tmp.path() / "ondeo-state.bin";
  std::vector<std::string> moved;
  for (int i = 0; i < 5; ++i) {
    write_text(file, "damaged " + std::to_string(i));
    auto name = move_damaged_aside(file);
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->starts_with("ondeo-state.bin.damaged-")) << *name;
    EXPECT_TRUE(name->ends_with("Z")) << *name;
    moved.push_back(*name);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(names_in(tmp.path()), std::vector<std::string>(moved.begin() + 2, moved.end()));
  EXPECT_EQ(read_text(tmp.path() / moved.back()), "damaged 4");
  EXPECT_FALSE(move_damaged_aside(tmp.path() / "missing.bin"));
}

}  // namespace
}  // namespace ondeo::store
