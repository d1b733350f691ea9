/*
 * Feeds exact bytes to the list reader and compares the entries that come out: how lines are
 * classified, encodings, bad bytes, length cuts and their marks, and files that must count as
 * missing. Most tests write a file in a temporary folder and read it whole by path. The fixture at
 * the end works on the list beside the test executable instead, because the split read takes no
 * path; there a ReadStop carries the open file from the first read to the read of the rest.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/tests/hostile_files.h"
#include "platform/crt/tests/temp_folder.h"
#include "programlist/tests/list_test_support.h"

namespace {

// In the expected entries, {} is an empty list, while {{}} is one entry whose three texts are all
// empty, as a bare header gives.
struct ReadCase {
  const char* what;
  std::string file;
  std::vector<Texts> entries;
};

// Each call writes the same file name again, so one folder serves a whole table. The comparison
// covers the three texts only; the cut marks are lost in TextsOf and need a test on ProgramEntry
// itself.
std::vector<Texts> ReadText(const TempFolder& folder, const std::string& bytes) {
  return TextsOf(ReadProgramListFrom(folder.Write("tapcel.ini", bytes).c_str()));
}

TEST(ReadProgramList, LinesAreClassifiedByHowTheyBegin) {
  // Keys and headers must match from the first character and in exact case. Text after "[prog]" is
  // tolerated, but a space before it is not. The zero byte case passes its length, 18, because a
  // plain literal would end at the zero and the rest would not reach the file.
  const ReadCase cases[] = {
      {"empty file", "", {}},
      {"blank lines only", "\n\n\n", {}},
      {"the writer's form",
       "[prog]\nname=Notes\npath=/n\nparam=-new\n[prog]\nname=Memo\n",
       {{u"Notes", u"/n", u"-new"}, {u"Memo", u"", u""}}},
      {"two headers in a row", "[prog]\n[prog]\nname=B\n", {{}, {u"B", u"", u""}}},
      {"last key line wins", "[prog]\nname=A\nname=B\n", {{u"B", u"", u""}}},
      {"keys in any order", "[prog]\nparam=p\npath=x\nname=n\n", {{u"n", u"x", u"p"}}},
      {"value keeps '=' and its spaces", "[prog]\nname=a=b\npath= x \n", {{u"a=b", u" x ", u""}}},
      {"near-miss keys are ignored", "[prog]\nName=x\n name=x\nname =x\nnames=x\n", {{}}},
      {"header with text after it", "[prog] more\nname=a\n", {{u"a", u"", u""}}},
      {"near-miss headers are not headers", "[Prog]\n [prog]\nname=a\n", {}},
      {"other section does not end the entry", "[prog]\n[other]\npath=x\n", {{u"", u"x", u""}}},
      {"key lines before the first header", "name=early\n[prog]\n", {{}}},
      {"last line without LF", "[prog]\nparam=-new", {{u"", u"", u"-new"}}},
      {"bare key as last line", "[prog]\nparam=", {{}}},
      {"CR LF ends a line as LF does", "[prog]\r\nname=dos\r\n", {{u"dos", u"", u""}}},
      {"a lone carriage return stays", "[prog]\nname=a\r\r\npath=b\r", {{u"a\r", u"b\r", u""}}},
      {"comments and blanks between keys",
       "[prog]\n; c\n\nname=a\n# d\npath=b\n",
       {{u"a", u"b", u""}}},
      {"zero byte ends the value", std::string("[prog]\nname=ab\0cd\n", 18), {{u"ab", u"", u""}}},
  };
  TempFolder folder;
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadText(folder, c.file), c.entries);
  }
}

TEST(ReadProgramList, EncodingsAndLineEndsAsWrittenOnTheDevice) {
  const std::vector<Texts> expected = {{u"メモ帳", u"/ドキュメント/memo.txt", u""}};
  TempFolder folder;
  for (std::u16string lineEnd : {u"\n", u"\r\n"}) {
    std::u16string text = u"[prog]" + lineEnd + u"name=メモ帳" + lineEnd +
                          u"path=/ドキュメント/memo.txt" + lineEnd + u"param=" + lineEnd;
    std::string little = "\xFF\xFE", big = "\xFE\xFF";
    // Splits each unit into two bytes, low byte first for one file and high byte first for the
    // other: U+30E1 becomes E1 30 and 30 E1.
    for (char16_t unit : text) {
      little += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
      big += {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
    }
    std::string utf8 = tapcel::crt::Utf8FromUtf16(text);
    // The same text must read alike as UTF-8 without and with a BOM and as UTF-16 in both byte
    // orders; UTF-8 is the form taken when no BOM is there.
    for (const std::string& file : {utf8, "\xEF\xBB\xBF" + utf8, little, big}) {
      EXPECT_EQ(ReadText(folder, file), expected);
    }
  }
}

TEST(ReadProgramList, InvalidBytesReadAsReplacementAndLoseNoLine) {
  TempFolder folder;
  // FF can begin no character and C3 lacks its second byte, so each gives one replacement, and the
  // line feed after them still ends the line. E3 81 at the end of the file is one unfinished
  // character and gives a single replacement.
  EXPECT_EQ(ReadText(folder, "[prog]\nname=a\xFF\xC3\npath=p\n[prog]\nname=\xE3\x81"),
            (std::vector<Texts>{{u"a\xFFFD\xFFFD", u"p", u""}, {u"\xFFFD", u"", u""}}));
}

TEST(ReadProgramList, LongValuesAndLongLines) {
  std::u16string ninetyNine(99, u'x');
  // The pair fills units 98 and 99, counted from 0, so a cut at 99 would keep only its first half;
  // the reader drops both and keeps 98. In the next value the pair fills units 97 and 98, and only
  // the "z" goes.
  std::u16string pairAtCut = std::u16string(98, u'y') + u"\xD83D\xDE00";
  std::u16string pairBeforeCut = std::u16string(97, u'y') + u"\xD83D\xDE00" + u"z";
  // A 300-unit name line comes in pieces of 199; the piece starting at unit 199 starts with
  // "path=", so it is a key line of its own.
  std::string longLine = "name=" + std::string(194, 'n') + "path=split" + std::string(91, 'q');
  struct Case {
    const char* what;
    std::u16string nameValue;
    std::u16string kept;
  };
  const Case cases[] = {
      {"exactly 99 units read back whole", ninetyNine, ninetyNine},
      {"over 99 units is cut to 99", std::u16string(150, u'x'), ninetyNine},
      {"a pair across the cut goes whole", pairAtCut, std::u16string(98, u'y')},
      {"a pair ending at the cut stays", pairBeforeCut, pairBeforeCut.substr(0, 99)},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = "[prog]\nname=" + tapcel::crt::Utf8FromUtf16(c.nameValue) + "\n";
    EXPECT_EQ(ReadText(folder, file), (std::vector<Texts>{{c.kept, u"", u""}}));
  }
  EXPECT_EQ(ReadText(folder, "[prog]\n" + longLine + "\nparam=after\n"),
            (std::vector<Texts>{
                {std::u16string(99, u'n'), u"split" + std::u16string(91, u'q'), u"after"}}));
}

TEST(ReadProgramList, MissingFileIsAnEmptyList) {
  TempFolder folder;
  ReadStop stop;
  // Set beforehand to show that a read resets the stop even when the file cannot be opened.
  stop.stopped = true;
  EXPECT_TRUE(ReadProgramListFrom(folder.WidePathOf("none.ini").c_str(), 36, &stop).empty());
  EXPECT_FALSE(stop.stopped);
  EXPECT_TRUE(ReadProgramListFrom(nullptr).empty());
  EXPECT_TRUE(ReadProgramListFrom(folder.WidePathOf("").c_str()).empty());  // a folder
}

// A path or parameters cut to the field would name another program or other arguments, so the
// cut is marked; a value that fits is not, and a long name is cut without a mark.
TEST(ReadProgramList, ValuesLongerThanTheirFieldAreMarkedCut) {
  // At 200 the line is 205 units and is read in two pieces. The first alone holds 194 units of
  // value, already too long for the field, and the second begins with no key, so it must not
  // disturb the value or its mark.
  const struct {
    std::size_t length;
    bool cut;
  } cases[] = {{98, false}, {99, false}, {100, true}, {200, true}};
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string value(c.length, 'v');
    const std::vector<ProgramEntry> entries =
        ReadProgramListFrom(folder
                                .Write("tapcel.ini", "[prog]\nname=" + value + "\npath=" + value +
                                                         "\n[prog]\nparam=" + value +
                                                         "\n[prog]\npath=short\nparam=short\n")
                                .c_str());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(std::u16string(entries[0].path).size(), std::min<std::size_t>(c.length, 99));
    EXPECT_EQ(entries[0].pathCut, c.cut);
    // The name was just as long, yet no mark may appear for it; marks belong to one field of one
    // entry and do not carry over to the next.
    EXPECT_FALSE(entries[0].paramCut);
    EXPECT_FALSE(entries[1].pathCut);
    EXPECT_EQ(entries[1].paramCut, c.cut);
    EXPECT_FALSE(entries[2].pathCut || entries[2].paramCut);
  }
  // A later line that fits replaces the cut value, and its mark with it.
  const std::vector<ProgramEntry> replaced = ReadProgramListFrom(
      folder.Write("tapcel.ini", "[prog]\npath=" + std::string(150, 'p') + "\npath=/bin/true\n")
          .c_str());
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_FALSE(replaced[0].pathCut);
}

// A list that is a FIFO, a device or a runaway file reads as a missing list, and at once; one at
// the bound is read.
TEST(ReadProgramList, FifosDevicesAndOverSizeFilesReadAsMissing) {
  using tapcel::testing::Hostile;
  // Opening a FIFO that has no writer would normally block, and a zero device never ends, so a
  // reader that did not check the file first would hang here rather than fail.
  const struct {
    Hostile kind;
    std::size_t entries;
  } cases[] = {
      {Hostile::Fifo, 0},
      {Hostile::DevZeroLink, 0},
      {Hostile::PastBound, 0},
      {Hostile::AtBound, 1},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(tapcel::testing::HostileName(c.kind));
    tapcel::testing::MakeHostile(folder.PathOf("tapcel.ini"), c.kind, kMaxListFileBytes,
                                 "[prog]\nname=a\n");
    EXPECT_EQ(ReadProgramListFrom(folder.WidePathOf("tapcel.ini").c_str()).size(), c.entries);
  }
}

}  // namespace

namespace {

// The list beside this test's executable, which ReadProgramListFirst reads.
class FirstThenRest : public ::testing::Test {
 protected:
  // Truncates and rewrites the list in place, so it must not be used while a stop still holds the
  // file open; the replacement below goes through a new file for that reason.
  void Write(const std::string& bytes) {
    std::FILE* out = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  void TearDown() override { std::remove(path_.c_str()); }
  const std::string path_ = tapcel::crt::Utf8FromUtf16(ProgramListPath());
};

TEST_F(FirstThenRest, TheRestReadLaterIsWhatTheWholeReadGivesAndNotAListSavedSince) {
  for (int count : {0, 5, 9, 20, 25}) {
    SCOPED_TRACE(count);
    Write(Groups(count));
    const std::vector<Texts> whole = TextsOf(ReadProgramList());
    ReadStop stop;
    std::vector<Texts> got = TextsOf(ReadProgramListFirst(9, &stop));
    // A list of exactly 9 entries does not count as stopped, since no further header follows.
    EXPECT_EQ(stop.stopped, count > 9);
    EXPECT_TRUE(stop.rest.empty());  // the text past the first entries is not even decoded
    const std::vector<Texts> rest =
        TextsOf(ReadProgramListRest(stop, static_cast<int>(got.size())));
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, whole);
    EXPECT_TRUE(ReadProgramListRest(stop, 9).empty());  // an open file's rest is read once
  }

  // A list replaced meanwhile is not seen. (One test: the cases share the file.)
  Write(Groups(20));
  ReadStop stop;
  // From here the stop holds the old file open. The rename only gives the name to another file, so
  // the rest still comes from the 20 groups: 20 - 9 = 11 entries, e10 to e20. A reader that opened
  // the path again would see the new file instead.
  ASSERT_EQ(ReadProgramListFirst(9, &stop).size(), 9u);
  // A save writes a new file and renames it over the list.
  const std::string replacement = path_ + ".new";
  std::FILE* out = std::fopen(replacement.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("[prog]\nname=other\n", out);
  std::fclose(out);
  ASSERT_EQ(std::rename(replacement.c_str(), path_.c_str()), 0);
  const std::vector<Texts> rest = TextsOf(ReadProgramListRest(stop, 9));
  ASSERT_EQ(rest.size(), 11u);
  EXPECT_EQ(rest.front().name, u"e10");
  EXPECT_EQ(rest.back().name, u"e20");
}

}  // namespace
