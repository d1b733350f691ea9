/*
 * Checks the writer of list entries in two ways: by the exact bytes it leaves in the file, and by
 * reading them back with the list reader, which must return the same texts. Both go through one
 * helper that saves a whole list; the last test fills an entry by hand to reach a state the helper
 * cannot produce.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crt/tests/temp_folder.h"
#include "programlist/tests/list_test_support.h"

namespace {

// Writes the entries as the settings editor saves them and gives the file's bytes.
std::string Saved(const TempFolder& folder, const std::vector<Texts>& entries) {
  std::u16string path = folder.WidePathOf("tapcel.ini");
  crt::FILE* file = crt::_wfopen(path.c_str(), u"w");
  EXPECT_NE(file, nullptr);
  for (const Texts& t : entries) {
    WriteEntryLines(file, EntryOf(t));
  }
  // Output is buffered, so a failed write may show only when the file is closed.
  EXPECT_EQ(crt::fclose(file), 0);
  return folder.Read("tapcel.ini");
}

TEST(WriteEntryLines, FourLinesAnEntryAndNothingElse) {
  TempFolder folder;
  EXPECT_EQ(Saved(folder, {}), "");
  EXPECT_EQ(Saved(folder, {{u"Notes", u"/n/notes", u"-new"}, {u"Memo", u"", u""}}),
            "[prog]\nname=Notes\npath=/n/notes\nparam=-new\n"
            "[prog]\nname=Memo\npath=\nparam=\n");
  std::string three = Saved(folder, {{u"a", u"", u""}, {u"b", u"", u""}, {u"c", u"", u"z"}});
  EXPECT_EQ(std::count(three.begin(), three.end(), '\n'), 12);
  EXPECT_TRUE(three.starts_with("[prog]\n"));
  EXPECT_TRUE(three.ends_with("\nparam=z\n"));
}

TEST(WriteEntryLines, WhatIsWrittenReadsBackTheSame) {
  // The values sit on the edges of the format: 99 units is the longest that survives, and 97
  // letters plus a pair just fit. The name ending in a carriage return is the delicate one,
  // because the reader takes CR LF as a line end and would drop it if a plain LF followed.
  const std::vector<Texts> entries = {
      {u"メモ帳", u"/ドキュメント/メモ.txt", u"-n 1"},
      {u"", u"", u""},
      {u" spaced = [prog] ", u"/a=b/[x]", u"%s %d %%"},
      {u"emoji \xD83D\xDE00", u"/p", u"name=not a key"},
      {std::u16string(99, u'x'), std::u16string(97, u'y') + u"\xD83D\xDE00",
       std::u16string(99, u'z')},
      {u"cr\r", u"tab\t", u"\xFFFD"},
  };
  TempFolder folder;
  Saved(folder, entries);
  EXPECT_EQ(TextsOf(ReadProgramListFrom(folder.WidePathOf("tapcel.ini").c_str())), entries);
}

TEST(WriteEntryLines, TextWithoutItsZeroIsCutAt99) {
  ProgramEntry entry;
  // Overwrites the closing zero too, so the writer has to stop by the field's size. The other two
  // fields stay empty.
  std::fill(std::begin(entry.name), std::end(entry.name), u'n');
  TempFolder folder;
  std::u16string path = folder.WidePathOf("tapcel.ini");
  crt::FILE* file = crt::_wfopen(path.c_str(), u"w");
  ASSERT_NE(file, nullptr);
  WriteEntryLines(file, entry);
  crt::fclose(file);
  EXPECT_EQ(folder.Read("tapcel.ini"),
            "[prog]\nname=" + std::string(99, 'n') + "\npath=\nparam=\n");
}

}  // namespace
