/*
 * Checks how a folder becomes the rows of the dialog's list. The first two tests feed made-up
 * entries to the filtering, sorting and row text, so they need no disk; the last reads a real
 * temporary tree with links in it. Names turns entries into short strings, with '/' after a
 * folder, so that one comparison covers order, name and kind.
 */
#include "platform/commdlg/folder_listing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace tapcel::commdlg;

namespace {

std::vector<std::string> Names(const std::vector<FolderEntry>& entries) {
  std::vector<std::string> names;
  for (const FolderEntry& e : entries) {
    names.push_back(e.name + (e.folder ? "/" : ""));
  }
  return names;
}

TEST(FolderListing, FoldersComeFirstSortedByNameWithoutHiddenOnesAndFilesThroughTheFilter) {
  struct Case {
    std::u16string patterns;
    std::vector<std::string> shown;
  };
  // Order ignores case by comparing small letters: '_' comes before 'a', so "_x.txt" precedes
  // "A.TXT". Names equal but for case put the capital first, and digits compare one by one, so
  // "10.txt" precedes "9.txt".
  const std::vector<FolderEntry> entries = {
      {"zeta.log", false},  {"Beta", true},   {".git", true},     {"alpha", true},
      {"b.txt", false},     {"A.TXT", false}, {".bashrc", false}, {"a.txt", false},
      {"image.PNG", false}, {"Alpha", true},  {"_x.txt", false},  {"10.txt", false},
      {"9.txt", false},
  };
  const Case cases[] = {
      {u"*.*",
       {"Alpha/", "alpha/", "Beta/", "10.txt", "9.txt", "_x.txt", "A.TXT", "a.txt", "b.txt",
        "image.PNG", "zeta.log"}},
      {u"*.txt",
       {"Alpha/", "alpha/", "Beta/", "10.txt", "9.txt", "_x.txt", "A.TXT", "a.txt", "b.txt"}},
      {u"*.png;*.log", {"Alpha/", "alpha/", "Beta/", "image.PNG", "zeta.log"}},
      {u"*.none", {"Alpha/", "alpha/", "Beta/"}},  // folders stay, to go through
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.patterns.begin(), c.patterns.end()));
    EXPECT_EQ(Names(ShownEntries(entries, c.patterns)), c.shown);
  }
}

TEST(FolderListing, RowsMarkFoldersWithASlash) {
  EXPECT_EQ(RowText({"メモ", true}), u"メモ/");
  EXPECT_EQ(RowText({"メモ.txt", false}), u"メモ.txt");
}

TEST(FolderListing, ReadingFollowsLinksAndGivesNothingForAPathThatIsNoFolder) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/commdlg-listing-XXXXXX";
  std::string root = mkdtemp(pattern);
  fs::create_directories(root + "/sub");
  std::ofstream(root + "/file.txt") << "x";
  std::ofstream(root + "/.hidden") << "x";
  fs::create_directory_symlink(root + "/sub", root + "/link-to-sub");
  fs::create_symlink(root + "/file.txt", root + "/link-to-file");
  fs::create_symlink(root + "/gone", root + "/broken-link");
  std::vector<FolderEntry> entries = ReadFolder(root);
  // A folder is read in no fixed order, so the entries are sorted before the comparison.
  std::sort(entries.begin(), entries.end(), ListsBefore);
  // A link to a folder counts as a folder, while a broken link is still listed, as a file.
  // ".hidden" is already dropped by the reading.
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"link-to-sub/", "sub/", "broken-link",
                                                      "file.txt", "link-to-file"}));
  EXPECT_TRUE(ReadFolder(root + "/missing").empty());
  EXPECT_TRUE(ReadFolder(root + "/file.txt").empty());
  fs::remove_all(root);
}

}  // namespace
