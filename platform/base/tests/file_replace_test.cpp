// Replacing a cache file: the whole new content or the old, and no temporary file left behind
// whatever the outcome.
#include "platform/base/file_replace.h"
#include "platform/base/tests/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tapcel::base {
namespace {

namespace fs = std::filesystem;

class FileReplaceTest : public testing::ScratchFolder {
 protected:
  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {}));
  }
};

TEST_F(FileReplaceTest, WritesAndReplacesPrivatelyLeavingOnlyTheFile) {
  const fs::path file = folder_ / "cache";
  ASSERT_TRUE(ReplaceFile(file, "first"));
  ASSERT_TRUE(ReplaceFile(file, std::string(100000, 'x') + "second"));
  EXPECT_EQ(Read(file), std::string(100000, 'x') + "second");
  ASSERT_TRUE(ReplaceFile(file, ""));
  EXPECT_EQ(Read(file), "");
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(FileReplaceTest, MakesMissingFoldersAndFailsLeavingNothingWhereItCannotWrite) {
  ASSERT_TRUE(ReplaceFile(folder_ / "made" / "deeper" / "cache", "bytes"));
  EXPECT_EQ(Read(folder_ / "made" / "deeper" / "cache"), "bytes");
  struct stat info {};
  ASSERT_EQ(stat((folder_ / "made").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  EXPECT_FALSE(ReplaceFile("", "bytes"));
  std::ofstream(folder_ / "plain") << "a file where a folder would be";
  EXPECT_FALSE(ReplaceFile(folder_ / "plain" / "cache", "bytes"));
  // A folder in the file's place is not replaced.
  fs::create_directories(folder_ / "taken");
  EXPECT_FALSE(ReplaceFile(folder_ / "taken", "bytes"));
  EXPECT_TRUE(fs::is_directory(folder_ / "taken"));
  EXPECT_EQ(FilesInFolder(), 3u);
}

// Links put in the file's place or at its temporary name are replaced; what they point at is
// never written.
TEST_F(FileReplaceTest, ALinkInTheFilesPlaceIsReplacedNotFollowed) {
  const fs::path outside = folder_ / "outside";
  std::ofstream(outside) << "not the cache's";
  const fs::path file = folder_ / "cache";
  fs::create_symlink(outside, file);
  fs::create_symlink(outside, folder_ / ("cache." + std::to_string(getpid()) + ".new"));
  ASSERT_TRUE(ReplaceFile(file, "cached"));
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(Read(file), "cached");
  EXPECT_EQ(Read(outside), "not the cache's");
  EXPECT_EQ(FilesInFolder(), 2u);
}

}  // namespace
}  // namespace tapcel::base
