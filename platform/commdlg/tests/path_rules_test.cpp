/*
 * Checks the path functions on plain strings, with no file system behind them, so none of the
 * paths has to exist. Normalising is tested first, as resolving a typed name and finding a parent
 * both end in it. The offsets are tested apart, on UTF-16 text, because they go into the caller's
 * record.
 */
#include "platform/commdlg/path_rules.h"

#include <gtest/gtest.h>

using namespace tapcel::commdlg;

namespace {

TEST(PathRules, NormalisingDropsDotsAndEmptyPartsAndNeverClimbsAboveTheRoot) {
  struct Case {
    std::string path;
    std::string normal;
  };
  // Only a part that is exactly ".." climbs, so "..." and "..b" stay as names. In "/a/../.." the
  // second ".." finds nothing left to take away.
  const Case cases[] = {
      {"/", "/"},           {"//", "/"},
      {"/a/b", "/a/b"},     {"/a/b/", "/a/b"},
      {"/a//b", "/a/b"},    {"/a/./b", "/a/b"},
      {"/a/b/..", "/a"},    {"/a/../..", "/"},
      {"/..", "/"},         {"/a/.../b", "/a/.../b"},
      {"/a/..b", "/a/..b"}, {"/a/b/../c/.", "/a/c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NormalizePath(c.path), c.normal);
  }
}

TEST(PathRules, TypedNamesAreTakenFromTheFolderShownOrTheHomeOrTheRoot) {
  struct Case {
    std::string folder;
    std::string typed;
    std::string path;
  };
  // "./" under "/home/u" is joined to "/home/u/./" and normalises to the folder itself. With "~"
  // or a leading '/' the folder shown plays no part.
  const Case cases[] = {
      {"/home/u", "notes.txt", "/home/u/notes.txt"},
      {"/home/u", "sub/notes.txt", "/home/u/sub/notes.txt"},
      {"/home/u", "../v/x", "/home/v/x"},
      {"/home/u", "/etc/hosts", "/etc/hosts"},
      {"/home/u/deep", "~", "/home/me"},
      {"/home/u/deep", "~/a.txt", "/home/me/a.txt"},
      {"/home/u", "~other", "/home/u/~other"},  // no user lookup: a name like any other
      {"/", "bin", "/bin"},
      {"/home/u", "./", "/home/u"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ResolveTypedPath(c.folder, c.typed, "/home/me"), c.path);
  }
}

TEST(PathRules, ParentAndLastComponentAndExtension) {
  EXPECT_EQ(ParentFolder("/a/b"), "/a");
  EXPECT_EQ(ParentFolder("/a"), "/");
  EXPECT_EQ(ParentFolder("/"), "/");
  EXPECT_EQ(JoinPath("/", "a"), "/a");
  EXPECT_EQ(JoinPath("/x", "a"), "/x/a");
  EXPECT_EQ(LastComponent("/a/b.txt"), "b.txt");
  EXPECT_EQ(LastComponent("/"), "");
  EXPECT_TRUE(HasExtension("/a/b.txt"));
  EXPECT_FALSE(HasExtension("/a.d/b"));
  EXPECT_FALSE(HasExtension("/a/.profile"));  // a leading dot names, it does not extend
}

TEST(PathRules, TheRecordsOffsetsOfTheNameAndTheExtension) {
  struct Case {
    std::u16string path;
    std::size_t name;
    std::size_t extension;
  };
  // In "/a/b.tar.gz" the name starts at 3, after the slash at 2; the last dot is at 8, so the
  // extension starts at 9 and is "gz" alone.
  const Case cases[] = {
      {u"/a/b.txt", 3, 5},    {u"/a/b", 3, 4},  // no extension: the terminating zero
      {u"/a.d/b", 5, 6},                        // a dot in a folder's name is no extension
      {u"/a/b.", 3, 0},                         // ends with its dot
      {u"/a/b.tar.gz", 3, 9}, {u"/x", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
    EXPECT_EQ(FileNameOffset(c.path), c.name);
    EXPECT_EQ(FileExtensionOffset(c.path), c.extension);
  }
}

}  // namespace
