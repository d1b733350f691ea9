// The rules of laying text out, apart from any drawing: decoding UTF-16, the '&' prefix and
// breaking into lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tapcel::gdi {

// UTF-16 to code points; a surrogate pair is one code point, a lone surrogate U+FFFD.
std::u32string DecodeUtf16(std::u16string_view text);

struct PrefixedText {
  std::u32string text;  // what is drawn
  int underline = -1;   // index in text of the character to underline, -1 for none
};

// A single '&' is dropped and marks the next character for underlining (the last such mark
// wins); "&&" stands for one '&'. With noPrefix the text is taken as it is.
PrefixedText ApplyPrefixes(std::u32string_view text, bool noPrefix);

struct LineRange {
  std::size_t begin = 0;
  std::size_t end = 0;  // exclusive; the line break itself is in no line
};

// Lines of text: one line in singleLine mode (line-break characters are not drawn); otherwise
// a line per "\n" or "\r\n", and with wordBreak lines are also wrapped to maxWidth, at the last
// space that fits or, for a word wider than the line, between characters.
std::vector<LineRange> BreakLines(std::u32string_view text, bool singleLine, bool wordBreak,
                                  int maxWidth, const std::function<int(char32_t)>& advance);

// Whether a character takes no glyph in a line (line breaks).
bool IsLineBreak(char32_t c);

}  // namespace tapcel::gdi
