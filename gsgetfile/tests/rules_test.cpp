/*
 * Checks the rules that need no display: how filter lists and patterns are read, and how the
 * caller's record is judged and filled in. All but the last test walk a table of cases, with a
 * trace that labels the failing row. Inputs and result buffers are built in memory, so a row can
 * hold broken text or a buffer one unit too short and the test can see exactly what was written.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "gsgetfile/filter_list.h"
#include "gsgetfile/record_rules.h"

namespace tapcel::gsgetfile {
namespace {

TEST(GsGetFileFilter, DevicePatternsBecomeCaseBlindGlobs) {
  struct Case {
    std::u16string pattern;
    std::string glob;
  };
  // Each letter becomes a set of its two cases, small one first, while digits and 日本 have no case
  // and stay as they are. A literal bracket becomes a set of its own: "[" turns into "[[]" and "]"
  // into "[]]". Spaces around a pattern are dropped, so one made of spaces counts as empty.
  const Case cases[] = {
      {u"*.*", "*"},
      {u"*", "*"},
      {u" *.* ", "*"},
      {u"*.exe", "*.[eE][xX][eE]"},
      {u"a?.1", "[aA]?.1"},
      {u"[x].txt", "[[][xX][]].[tT][xX][tT]"},
      {u"日本*.ÄB", "日本*.[äÄ][bB]"},
      {u"", ""},
      {u"  ", ""},
      {std::u16string(1, u'\xD800') + u".txt", ""},  // a lone surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.glob));
    EXPECT_EQ(GlobFromDevicePattern(c.pattern), c.glob);
  }
}

TEST(GsGetFileFilter, PairsAreReadUpToTheEmptyString) {
  struct Case {
    const char* label;
    std::u16string list;  // with its inner zeros; the terminating ones are added below
    std::vector<FilterPair> pairs;
  };
  // The length is given because a string built from the bare literal would stop at its first inner
  // zero. In the first row, 18 is 14 units of display text, one zero and 3 units of pattern.
  const Case cases[] = {
      {"the editor's one pair",
       std::u16string(u"すべてのﾌｧｲﾙ (*.*)\0*.*", 18),
       {{"すべてのﾌｧｲﾙ (*.*)", {"*"}}}},
      {"two pairs, a list of patterns",
       std::u16string(u"Text\0*.txt;*.LOG\0All\0*.*", 25),
       {{"Text", {"*.[tT][xX][tT]", "*.[lL][oO][gG]"}}, {"All", {"*"}}}},
      {"empty patterns in a list are dropped",
       std::u16string(u"A\0;*.a;;\0", 9),
       {{"A", {"*.[aA]"}}}},
      {"a pair with no pattern is left out",
       std::u16string(u"None\0 \0All\0*", 12),
       {{"All", {"*"}}}},
      {"a display text without its pattern list",
       std::u16string(u"All\0*\0Half", 10),
       {{"All", {"*"}}}},
      {"empty list", u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The first zero ends the last string and the second is the empty string that ends the list.
    // After "Half" that empty string stands where the patterns would be, so the text is dropped.
    std::u16string terminated = c.list + std::u16string(2, u'\0');
    std::vector<FilterPair> pairs = ReadFilterPairs(terminated.c_str());
    ASSERT_EQ(pairs.size(), c.pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      EXPECT_EQ(pairs[i].name, c.pairs[i].name);
      EXPECT_EQ(pairs[i].patterns, c.pairs[i].patterns);
    }
  }
  EXPECT_TRUE(ReadFilterPairs(nullptr).empty());
}

TEST(GsGetFileFilter, InitialFilterCountsFromOne) {
  struct Case {
    DWORD index;
    std::size_t count;
    std::size_t shown;
  };
  // With no pairs the result is still 0, so a caller must check the count before using it as an
  // index. The largest DWORD must count as past the end and not wrap round.
  const Case cases[] = {{0, 3, 0}, {1, 3, 0}, {3, 3, 2}, {4, 3, 0}, {1, 0, 0}, {0xFFFFFFFF, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(InitialFilterIndex(c.index, c.count), c.shown);
  }
}

TEST(GsGetFileRecord, OnlyTheTwoKnownSizesWithABufferAreUsable) {
  std::array<char16_t, 8> buffer{};
  struct Case {
    DWORD size;
    LPWSTR file;
    DWORD maxFile;
    bool usable;
  };
  // Each refused row spoils one field of the first row, so a failure points at the check for that
  // field.
  const Case cases[] = {
      {OPENFILENAME_SIZE_DEVICE, buffer.data(), 8, true},
      {sizeof(OPENFILENAMEW), buffer.data(), 8, true},
      {0, buffer.data(), 8, false},
      {OPENFILENAME_SIZE_DEVICE + 1, buffer.data(), 8, false},
      {OPENFILENAME_SIZE_DEVICE, nullptr, 8, false},
      {OPENFILENAME_SIZE_DEVICE, buffer.data(), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    OPENFILENAMEW record{};
    record.lStructSize = c.size;
    record.lpstrFile = c.file;
    record.nMaxFile = c.maxFile;
    EXPECT_EQ(IsUsableRecord(&record), c.usable);
  }
  EXPECT_FALSE(IsUsableRecord(nullptr));
}

TEST(GsGetFileRecord, ChosenPathIsStoredWholeOrNotAtAll) {
  struct Case {
    std::u16string path;
    DWORD maxFile;
    bool stored;
    WORD fileOffset;
    WORD extension;
    std::u16string title;  // with nMaxFileTitle 8
  };
  // In "/home/u/app.exe" the folder part takes 8 units, so the name starts at 8 and the extension,
  // after "app.", at 12. The path has 15 units and needs 16 with its zero. The title "app.exe" has
  // 7 and just fits in 8. Offsets count UTF-16 units, not bytes: "/opt/ツール/" is 9.
  const Case cases[] = {
      {u"/home/u/app.exe", 100, true, 8, 12, u"app.exe"},
      {u"/home/u/app.exe", 16, true, 8, 12, u"app.exe"},  // exactly fits with its zero
      {u"/home/u/app.exe", 15, false, 0, 0, u""},         // one short: nothing written
      {u"/a.b/noext", 100, true, 5, 0, u"noext"},         // a dot in a folder is no extension
      {u"/opt/ツール/設定.ini", 100, true, 9, 12, u"設定.ini"},
      {u"/tmp/a-long-name.txt", 100, true, 5, 17, u""},  // the title does not fit: left alone
      {u"", 100, false, 0, 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
    std::array<char16_t, 128> file;
    // The filler shows up stray writes, and the array is longer than the largest nMaxFile here, so
    // a write past that limit still lands where the loop below looks.
    file.fill(u'#');
    std::array<char16_t, 8> title{};
    OPENFILENAMEW record{};
    record.lpstrFile = file.data();
    record.nMaxFile = c.maxFile;
    record.lpstrFileTitle = title.data();
    record.nMaxFileTitle = title.size();
    ASSERT_EQ(StoreChosenPath(record, c.path), c.stored);
    std::size_t written = c.stored ? c.path.size() + 1 : 0;
    if (c.stored) {
      EXPECT_EQ(std::u16string(file.data()), c.path);
    }
    for (std::size_t i = written; i < file.size(); ++i) {
      ASSERT_EQ(file[i], u'#') << "written past the path at " << i;
    }
    // A refused path must leave both offsets at the zeros the record started with.
    EXPECT_EQ(record.nFileOffset, c.fileOffset);
    EXPECT_EQ(record.nFileExtension, c.extension);
    EXPECT_EQ(std::u16string(title.data()), c.title);
  }
}

TEST(GsGetFileRecord, TextConversions) {
  EXPECT_EQ(Utf8FromRecordText(u"プログラムを選択する..."), "プログラムを選択する...");
  // Empty text is a valid result, distinct from the nullopt given for null or broken text.
  EXPECT_EQ(Utf8FromRecordText(u""), "");
  EXPECT_EQ(Utf8FromRecordText(nullptr), std::nullopt);
  const char16_t lone[] = {u'a', 0xDC00, 0};
  EXPECT_EQ(Utf8FromRecordText(lone), std::nullopt);
  // The emoji lies outside the 16-bit range, so this also covers a surrogate pair.
  EXPECT_EQ(Utf16FromFileName("/tmp/日本語 😀.txt"), u"/tmp/日本語 😀.txt");
  EXPECT_EQ(Utf16FromFileName("/tmp/\xff.txt"), std::nullopt);  // not UTF-8: never a mangled path
  EXPECT_EQ(Utf16FromFileName(nullptr), std::nullopt);
}

}  // namespace
}  // namespace tapcel::gsgetfile
