/*
 * Checks the filter rules of the open-file dialog as pure functions, without a window. The cases
 * go from reading the caller's zero-separated pairs, through picking the shown pair, to matching
 * one glob and then a list of globs against a name. The last test covers telling a typed pattern
 * from a typed name. Each test walks a table, and its trace names the case that failed.
 */
#include "platform/commdlg/file_filter.h"

#include <gtest/gtest.h>

#include "platform/crt/utf.h"

using namespace tapcel::commdlg;

namespace {

TEST(FileFilter, PairsAreReadUpToTheEmptyString) {
  struct Case {
    const char16_t* filter;
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
  };
  // Each literal's own zero is the list's last one.
  const Case cases[] = {
      {u"すべてのﾌｧｲﾙ (*.*)\0*.*\0", {{u"すべてのﾌｧｲﾙ (*.*)", u"*.*"}}},
      {u"Text\0*.txt;*.log\0All\0*.*\0", {{u"Text", u"*.txt;*.log"}, {u"All", u"*.*"}}},
      {u"", {}},
      {nullptr, {}},
      {u"Lonely display text\0", {}},  // its pattern is missing
      {u"A\0*.a\0B\0", {{u"A", u"*.a"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pairs.size());
    std::vector<FilterPair> pairs = ParseFilterPairs(c.filter);
    // ASSERT stops the test here on a different count, since the loop below indexes both lists by
    // the size of one of them.
    ASSERT_EQ(pairs.size(), c.pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      EXPECT_EQ(pairs[i].display, c.pairs[i].first);
      EXPECT_EQ(pairs[i].patterns, c.pairs[i].second);
    }
  }
}

TEST(FileFilter, TheShownPairCountsFromOneAndFallsBackToTheFirst) {
  struct Case {
    DWORD index;
    std::size_t count;
    int shown;
  };
  // The index counts from one and the result from zero: 2 of 2 gives 1. An index of 0 or one past
  // the count gives 0, the first pair, and with no pairs the result is -1.
  const Case cases[] = {{0, 2, 0},          {1, 2, 0},  {2, 2, 1}, {3, 2, 0},
                        {0xFFFFFFFF, 2, 0}, {1, 0, -1}, {0, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(ShownFilterPair(c.index, c.count), c.shown);
  }
}

TEST(FileFilter, GlobsMatchWholeNamesIgnoringAsciiCase) {
  struct Case {
    std::u16string pattern;
    std::u16string name;
    bool matches;
  };
  // "a*b*c" on "abcbc" needs a second try: if the second star takes nothing, "c" matches too early
  // and "bc" is left over, so the star has to grow to "cb" before the end matches.
  const Case cases[] = {
      {u"*.*", u"Makefile", true},  // the platform's "all files", with or without a dot
      {u"*.*", u"a.b", true},
      {u"*", u"anything", true},
      {u"*", u"", true},
      {u"*.txt", u"notes.txt", true},
      {u"*.txt", u"NOTES.TXT", true},
      {u"*.TXT", u"notes.txt", true},
      {u"*.txt", u"notes.txt.bak", false},
      {u"*.txt", u"txt", false},
      {u"a*b*c", u"aXXbYYc", true},
      {u"a*b*c", u"aXXbYY", false},
      {u"a*b*c", u"abcbc", true},
      {u"?.exe", u"a.exe", true},
      {u"?.exe", u"ab.exe", false},
      {u"*.exe", u"プログラム.EXE", true},
      {u"メモ*", u"メモ帳.txt", true},
      {u"[ab].txt", u"a.txt", false},  // brackets are plain characters here
      {u"[ab].txt", u"[ab].txt", true},
      {u"notes.txt", u"notes.txt", true},
      {u"notes.txt", u"notes.txt2", false},
      {u"**.txt", u"x.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tapcel::crt::Utf8FromUtf16(c.pattern + u" ~ " + c.name));
    EXPECT_EQ(GlobMatches(c.pattern, c.name), c.matches);
  }
}

TEST(FileFilter, PatternListsAreSemicolonSeparated) {
  struct Case {
    std::u16string patterns;
    std::u16string name;
    bool matches;
  };
  const Case cases[] = {
      {u"*.txt;*.log", u"a.log", true},
      {u"*.txt;*.log", u"a.png", false},
      {u"*.txt; *.log ", u"a.log", true},  // spaces around a pattern
      {u"*.txt;;", u"a.txt", true},
      {u";", u"a.txt", false},  // only empty patterns: nothing to match
      {u"", u"a.png", true},    // no filter at all
      {u"  ", u"a.png", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tapcel::crt::Utf8FromUtf16(c.patterns + u" ~ " + c.name));
    EXPECT_EQ(PatternListMatches(c.patterns, c.name), c.matches);
  }
}

// A wildcard alone does not make a pattern: the text with a '/' in it is refused although it holds
// a star.
TEST(FileFilter, APatternTypedIsToldFromAName) {
  EXPECT_TRUE(IsPatternText(u"*.txt"));
  EXPECT_TRUE(IsPatternText(u"a?c"));
  EXPECT_FALSE(IsPatternText(u"notes.txt"));
  EXPECT_FALSE(IsPatternText(u"/tmp/*.txt"));  // a path, taken as a name
}

}  // namespace
