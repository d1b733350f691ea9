/*
 * Checks the formatter through its two bounded entry points. Formatted runs vswprintf into a roomy
 * buffer and hands back only the text, so the first test is about conversions alone. The second
 * calls swprintf on a tiny buffer and looks at both the result and what is left in it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crt/crt.h"

namespace {

std::u16string Formatted(const char16_t* format, ...) {
  char16_t buf[64];
  va_list args;
  va_start(args, format);
  crt::vswprintf(buf, 64, format, args);
  va_end(args);
  return buf;
}

TEST(Format, ConversionsFlagsWidthAndPrecision) {
  struct Case {
    std::u16string got;
    std::u16string expected;
  };
  // Precision pads a number with zeros (5 becomes 005) but cuts a string (abc becomes ab), and *
  // takes the width from the arguments. An unknown conversion and a lone % at the end come out as
  // written.
  const Case cases[] = {
      {Formatted(u"%d|%i|%u", -42, 7, 4000000000u), u"-42|7|4000000000"},
      {Formatted(u"[%5d][%-5d][%05d][%+d][% d]", 42, 42, -42, 3, 3),
       u"[   42][42   ][-0042][+3][ 3]"},
      {Formatted(u"%.3d|%x|%X|%lld", 5, 255, 255, -9000000000LL), u"005|ff|FF|-9000000000"},
      {Formatted(u"%d", INT32_MIN), u"-2147483648"},
      {Formatted(u"name=%s\n", u"メモ"), u"name=メモ\n"},
      {Formatted(u"[%4s][%-4s][%.2s][%*s]", u"ab", u"ab", u"abc", 3, u"x"),
       u"[  ab][ab  ][ab][  x]"},
      {Formatted(u"%hs|%S", "\xE3\x83\xA1", "b"), u"メ|b"},
      {Formatted(u"%s|%hs", static_cast<const char16_t*>(nullptr),
                 static_cast<const char*>(nullptr)),
       u"(null)|(null)"},
      {Formatted(u"%c%c|%%|%q|%", u'あ', u'z'), u"あz|%|%q|%"},
      {Formatted(u""), u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.expected);
  }
}

TEST(Format, BoundedOutputTellsOfTruncation) {
  char16_t buf[6];
  // Five digits and the terminator fill the six units exactly; a sixth digit makes the result -1.
  EXPECT_EQ(crt::swprintf(buf, 6, u"%d", 12345), 5);
  EXPECT_EQ(std::u16string(buf), u"12345");
  EXPECT_EQ(crt::swprintf(buf, 6, u"%d", 123456), -1);
  EXPECT_EQ(std::u16string(buf), u"12345");
  EXPECT_EQ(crt::swprintf(buf, 6, u"abcd%s", u"\xD83D\xDE00"), -1);
  EXPECT_EQ(std::u16string(buf), u"abcd");  // no half pair at the cut
  EXPECT_EQ(crt::swprintf(buf, 0, u"x"), -1);
  EXPECT_EQ(crt::swprintf(nullptr, 6, u"x"), -1);
  EXPECT_EQ(crt::swprintf(buf, u"%d", 9), 1);  // the array form takes its bound from the array
  EXPECT_EQ(crt::swprintf(buf, u"%s", u"toolong"), -1);
  EXPECT_EQ(std::u16string(buf), u"toolo");
}

}  // namespace
