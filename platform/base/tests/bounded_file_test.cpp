/*
 * Checks opening and reading with a size bound against real files made in each test's scratch
 * folder. BoundedFile::Open and ReadBoundedFile are given the same paths and must agree on which
 * are handed over. A refusal has one form whatever its cause: an object that tests false, or a
 * false return.
 */
#include "platform/base/bounded_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/tests/hostile_files.h"
#include "platform/base/tests/scratch_folder.h"

namespace tapcel::base {
namespace {

using tapcel::testing::Hostile;
using tapcel::testing::HostileName;
using tapcel::testing::MakeHostile;
using testing::ScratchFolder;

class BoundedFileTest : public ScratchFolder {};

// Every kind, through both calls, with the bound the file is made against: the FIFO and the
// device come back at once as missing, a file past the bound as missing, one at it whole.
TEST_F(BoundedFileTest, HandsOverOnlyRegularFilesWithinTheBound) {
  constexpr std::size_t kBound = 4096;
  const struct {
    Hostile kind;
    bool handedOver;
  } cases[] = {
      {Hostile::Fifo, false},
      {Hostile::DevZeroLink, false},
      {Hostile::PastBound, false},
      {Hostile::AtBound, true},
  };
  const std::string path = (folder_ / "file").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(HostileName(c.kind));
    // With this bound PastBound is 4097 bytes and AtBound 4096, so the two differ by the single
    // byte that decides.
    MakeHostile(path, c.kind, kBound, "head");
    const BoundedFile file = BoundedFile::Open(path, kBound);
    EXPECT_EQ(static_cast<bool>(file), c.handedOver);
    // Starts non-empty, so the size check below also proves that a refused read clears the
    // caller's string.
    std::string bytes = "stale";
    EXPECT_EQ(ReadBoundedFile(path, kBound, &bytes), c.handedOver);
    EXPECT_EQ(bytes.size(), c.handedOver ? kBound : 0u);
    if (c.handedOver) {
      EXPECT_EQ(bytes.substr(0, 4), "head");
      EXPECT_EQ(file.size(), kBound);
    }
  }
}

TEST_F(BoundedFileTest, MissingFoldersAndEmptyPathsAreMissing) {
  std::string bytes;
  // The last path exists but is a folder, which must read as missing too.
  for (const std::string& path : {std::string(), (folder_ / "none").string(), folder_.string()}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(BoundedFile::Open(path, 1 << 20));
    EXPECT_FALSE(ReadBoundedFile(path, 1 << 20, &bytes));
  }
}

TEST_F(BoundedFileTest, LinksAreFollowedOnlyWhenTheCallerSaysSo) {
  std::ofstream(folder_ / "real") << "text";
  std::filesystem::create_symlink(folder_ / "real", folder_ / "link");
  std::string bytes;
  EXPECT_TRUE(ReadBoundedFile((folder_ / "link").string(), 100, &bytes, Links::Follow));
  EXPECT_EQ(bytes, "text");
  // Same link and bound as above, so only the Links argument can cause the refusal.
  EXPECT_FALSE(ReadBoundedFile((folder_ / "link").string(), 100, &bytes, Links::Refuse));
  EXPECT_TRUE(ReadBoundedFile((folder_ / "real").string(), 100, &bytes, Links::Refuse));
}

TEST_F(BoundedFileTest, ReleasedDescriptorIsTheCallersAndTheObjectEmpty) {
  std::ofstream(folder_ / "real") << "text";
  BoundedFile file = BoundedFile::Open((folder_ / "real").string(), 100);
  const int fd = file.Release();
  EXPECT_GE(fd, 0);
  EXPECT_FALSE(file);
  // A close that succeeds shows the descriptor was still open after Release.
  EXPECT_EQ(close(fd), 0);
}

}  // namespace
}  // namespace tapcel::base
