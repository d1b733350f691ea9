/*
 * Checks the wide-string functions and the UTF conversions on short literals, mostly at their
 * edges: null arguments, exact fits, and surrogate pairs at a cut.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crt/crt.h"
#include "platform/crt/utf.h"

namespace {

TEST(WideString, SearchAndCompare) {
  const char16_t* path = u"/a/b/exe";
  EXPECT_EQ(crt::wcslen(path), 8u);
  EXPECT_EQ(crt::wcsrchr(path, u'/'), path + 4);
  EXPECT_EQ(crt::wcschr(path, u'/'), path);
  EXPECT_EQ(crt::wcsrchr(path, u'\\'), nullptr);
  // The terminator counts as part of the string, so it is found at index 8.
  EXPECT_EQ(crt::wcsrchr(path, 0), path + 8);
  EXPECT_EQ(crt::wcscmp(u"abc", u"abc"), 0);
  EXPECT_LT(crt::wcscmp(u"ab", u"abc"), 0);
  EXPECT_GT(crt::wcscmp(u"b", u"abc"), 0);
  EXPECT_GT(crt::wcscmp(u"\xFF01", u"a"), 0);  // units compare unsigned
  EXPECT_EQ(crt::wcsncmp(u"name=x", u"name=", 5), 0);
  EXPECT_NE(crt::wcsncmp(u"Name=x", u"name=", 5), 0);
  // "nam" ends before the count is reached, and its zero already differs from 'e'.
  EXPECT_NE(crt::wcsncmp(u"nam", u"name=", 5), 0);
  EXPECT_EQ(crt::wcslen(nullptr), 0u);
  EXPECT_EQ(crt::wcscmp(nullptr, u""), 0);
}

TEST(WideString, Copies) {
  char16_t buf[8] = {};
  crt::wcscpy(buf, u"ab");
  crt::wcscat(buf, u"cd");
  EXPECT_EQ(std::u16string(buf), u"abcd");
  // Two units are copied and two zeros added; the fifth unit is still the terminator of "abcd".
  crt::wcsncpy(buf, u"xy", 4);
  EXPECT_EQ(std::u16string(buf, 5), std::u16string(u"xy\0\0\0", 5));  // padded, then as it was
  EXPECT_EQ(crt::wcscpy_s(buf, 8, u"1234567"), 0);
  EXPECT_EQ(std::u16string(buf), u"1234567");
  // Eight units would need nine with the terminator, so the copy is refused and buf emptied.
  EXPECT_NE(crt::wcscpy_s(buf, 8, u"12345678"), 0);
  EXPECT_EQ(buf[0], 0);
  EXPECT_NE(crt::wcscpy_s(nullptr, 8, u"x"), 0);
}

TEST(WideString, TruncatingCopyNeverSplitsAPair) {
  struct Case {
    std::u16string source;
    std::size_t size;
    std::u16string kept;
    bool whole;
  };
  // Size 4 keeps at most three units. In the third case the cut would fall inside the pair, so
  // only two stay; in the fourth the pair ends right at the limit and fits.
  const Case cases[] = {
      {u"abc", 4, u"abc", true},
      {u"abcd", 4, u"abc", false},
      {u"ab\xD83D\xDE00", 4, u"ab", false},
      {u"a\xD83D\xDE00", 4, u"a\xD83D\xDE00", true},
      {u"abc\xD83D", 4, u"abc", false},
      {u"", 1, u"", true},
  };
  for (const Case& c : cases) {
    char16_t buf[8];
    EXPECT_EQ(crt::CopyTruncated(buf, c.size, c.source.c_str()), c.whole);
    EXPECT_EQ(std::u16string(buf), c.kept);
  }
}

TEST(Utf, ConversionRoundTripsAndReplacesWhatIsIllFormed) {
  std::u16string text = u"tapcel メモ \xD83D\xDE00";
  EXPECT_EQ(tapcel::crt::Utf16FromUtf8(tapcel::crt::Utf8FromUtf16(text)), text);
  EXPECT_EQ(tapcel::crt::Utf8FromUtf16(u"\xD800x"), "\xEF\xBF\xBDx");
  // E3 81 is cut short by the 'x' and gives one U+FFFD, and the stray 80 gives another.
  EXPECT_EQ(tapcel::crt::Utf16FromUtf8("\xE3\x81x\x80"), u"\xFFFDx\xFFFD");
}

}  // namespace
