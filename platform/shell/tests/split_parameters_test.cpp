// The parameter splitter: only blanks, quotes and backslashes are special.
#include <gtest/gtest.h>

#include "platform/shell/shell.h"

namespace {

using tapcel::shell::SplitParameters;
using Words = std::vector<std::u16string>;

struct SplitCase {
  const char16_t* text;
  Words words;
};

class SplitParametersTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitParametersTest, GivesExactlyTheseWords) {
  Words words{u"left over"};
  ASSERT_TRUE(SplitParameters(GetParam().text, &words))
      << "refused: " << testing::PrintToString(std::u16string(GetParam().text));
  EXPECT_EQ(words, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitParametersTest,
    testing::Values(
        SplitCase{u"", {}}, SplitCase{u" \t  ", {}}, SplitCase{u"a", {u"a"}},
        SplitCase{u"  a \t b  ", {u"a", u"b"}}, SplitCase{u"'a b' \"c d\"", {u"a b", u"c d"}},
        SplitCase{u"''", {u""}}, SplitCase{u"a \"\" b", {u"a", u"", u"b"}},
        SplitCase{u"pre'quoted'post", {u"prequotedpost"}},
        // single quotes: everything literal, backslashes too
        SplitCase{u"'a\\b' 'say \"hi\"'", {u"a\\b", u"say \"hi\""}},
        // double quotes: only \" and \\ are escapes
        SplitCase{u"\"a\\\"b\" \"c\\\\d\" \"e\\nf\" \"it's\"",
                  {u"a\"b", u"c\\d", u"e\\nf", u"it's"}},
        // outside quotes a backslash takes the next character, blanks and quotes included
        SplitCase{u"a\\ b \\'c \\\"d \\\\e", {u"a b", u"'c", u"\"d", u"\\e"}},
        // no shell: metacharacters reach the program as typed
        SplitCase{u"$HOME `id` ; | & ~ # * ?.txt > < (x) !x %PATH%",
                  {u"$HOME", u"`id`", u";", u"|", u"&", u"~", u"#", u"*", u"?.txt", u">", u"<",
                   u"(x)", u"!x", u"%PATH%"}},
        SplitCase{u"a;b&&c|d", {u"a;b&&c|d"}},
        SplitCase{u"日本語 \"ファイル 名.txt\" 　全角", {u"日本語", u"ファイル 名.txt", u"　全角"}},
        SplitCase{u"line\nbreak", {u"line\nbreak"}}));

TEST(SplitParametersRefusal, UnclosedQuotesAndATrailingBackslashAreRefused) {
  for (const char16_t* text : {u"'open", u"\"open", u"a 'b\" c", u"\"a\\\"", u"a\\", u"'a'\\"}) {
    Words words{u"kept"};
    EXPECT_FALSE(SplitParameters(text, &words)) << testing::PrintToString(std::u16string(text));
    EXPECT_EQ(words, Words{u"kept"}) << "a refused string leaves the output alone";
  }
}

}  // namespace
