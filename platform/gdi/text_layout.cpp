/*
 * Turns UTF-16 text into code points, strips the '&' marks and splits the result into lines,
 * without touching a font or a surface. Each step works on the output of the one before, so the
 * underline index and the line ranges all count code points of the stripped text. Glyph widths
 * come in through the advance callback, which is called only when wrapping.
 */
#include "platform/gdi/text_layout.h"

namespace tapcel::gdi {

std::u32string DecodeUtf16(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t unit = text[i];
    bool high = unit >= 0xD800 && unit <= 0xDBFF;
    bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      out.push_back(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (high || low) {
      out.push_back(0xFFFD);
    } else {
      out.push_back(unit);
    }
  }
  return out;
}

PrefixedText ApplyPrefixes(std::u32string_view text, bool noPrefix) {
  PrefixedText result;
  if (noPrefix) {
    result.text = text;
    return result;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != U'&') {
      result.text.push_back(text[i]);
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == U'&') {
      result.text.push_back(U'&');
      ++i;
    } else if (i + 1 < text.size()) {
      // The marked character has not been appended yet, so the current size is the index it will
      // get. "E&xit" becomes "Exit" with underline 1.
      result.underline = static_cast<int>(result.text.size());
    }
    // A '&' at the very end marks nothing and is not drawn.
  }
  return result;
}

// RunWidth and DrawRun both skip these characters, so measured and drawn widths agree when a
// single line still contains them.
bool IsLineBreak(char32_t c) {
  return c == U'\n' || c == U'\r';
}

namespace {

// Wraps text[begin, end) into lines no wider than maxWidth.
void WrapParagraph(std::u32string_view text, std::size_t begin, std::size_t end, int maxWidth,
                   const std::function<int(char32_t)>& advance, std::vector<LineRange>& lines) {
  std::size_t lineStart = begin;
  while (true) {
    int width = 0;
    std::size_t lastSpace = std::u32string_view::npos;
    std::size_t i = lineStart;
    for (; i < end; ++i) {
      if (text[i] == U' ') {
        lastSpace = i;
      }
      width += advance(text[i]);
      // The first character of a line is accepted even when too wide, so every pass moves forward
      // and the loop ends.
      if (width > maxWidth && i > lineStart) {
        break;
      }
    }
    if (i >= end) {
      lines.push_back({lineStart, end});
      return;
    }
    // With advances of 6 and a maximum of 25, "ab cd" overflows at 'd' and is cut at the space,
    // giving {0, 2} and {3, 5}. "abcdef" has no space and is cut at index 4. A space at the line's
    // very start is no cut point, as it would leave an empty line.
    std::size_t cut =
        (lastSpace != std::u32string_view::npos && lastSpace > lineStart) ? lastSpace : i;
    lines.push_back({lineStart, cut});
    lineStart = cut;
    while (lineStart < end && text[lineStart] == U' ') {
      ++lineStart;  // the spaces at a wrap belong to neither line
    }
    if (lineStart >= end) {
      return;
    }
  }
}

}  // namespace

std::vector<LineRange> BreakLines(std::u32string_view text, bool singleLine, bool wordBreak,
                                  int maxWidth, const std::function<int(char32_t)>& advance) {
  std::vector<LineRange> lines;
  if (singleLine) {
    lines.push_back({0, text.size()});
    return lines;
  }
  std::size_t start = 0;
  // The end of the text counts as a final break, so empty text gives one empty line and "a\n"
  // gives two, {0, 1} and {2, 2}.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != U'\n') {
      continue;
    }
    std::size_t end = (i > start && text[i - 1] == U'\r') ? i - 1 : i;
    if (wordBreak && end > start) {
      WrapParagraph(text, start, end, maxWidth, advance, lines);
    } else {
      lines.push_back({start, end});
    }
    start = i + 1;
  }
  return lines;
}

}  // namespace tapcel::gdi
