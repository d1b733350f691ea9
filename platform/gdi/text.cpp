// Text output: DrawTextW, ExtTextOutW and measuring.
#include <algorithm>
#include <string_view>

#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/text_layout.h"
#include "platform/gdi/text_run.h"

namespace tapcel::gdi {
namespace {

// Null text gives an empty view whatever the length. A negative length reads up to the terminator,
// while any other takes exactly that many units. The view borrows the caller's buffer, so it must
// not outlive the call.
std::u16string_view TextView(LPCWSTR text, int length) {
  if (!text) {
    return {};
  }
  if (length < 0) {
    return std::u16string_view(text);
  }
  return std::u16string_view(text, static_cast<std::size_t>(length));
}

// Text already laid out: lines holds index ranges into text.text, with the '&' marks already
// removed, and widths[n] belongs to lines[n]. Storing indexes instead of views keeps the ranges
// valid when the block is moved.
struct Block {
  PrefixedText text;
  std::vector<LineRange> lines;
  std::vector<int> widths;
  int lineHeight = 0;
  // An empty widths has no maximum to dereference, hence the test.
  int Width() const { return widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end()); }
  int Height() const { return lineHeight * static_cast<int>(lines.size()); }
};

// Prefixes go first, so that a dropped '&' takes no width and the line ranges index the text
// actually drawn. The same glyph advances serve wrapping here and RunWidth afterwards.
Block LayOut(TextStyle& style, std::u16string_view source, const RECT& rect, UINT format) {
  Block block;
  block.text = ApplyPrefixes(DecodeUtf16(source), (format & DT_NOPREFIX) != 0);
  block.lineHeight = style.metrics.Height();
  auto advance = [&style](char32_t c) { return style.fonts->GlyphFor(style.em, c).advance; };
  block.lines = BreakLines(block.text.text, (format & DT_SINGLELINE) != 0,
                           (format & DT_WORDBREAK) != 0, rect.right - rect.left, advance);
  for (const LineRange& line : block.lines) {
    std::u32string_view view(block.text.text);
    block.widths.push_back(RunWidth(style, view.substr(line.begin, line.end - line.begin)));
  }
  return block;
}

// Positions from a program's rectangle stay ints however wild it is (SaturatedSum); text placed
// past the ends of the coordinate range lies outside every surface and is clipped away.
// Vertical placement applies to single lines only, as on the platform.
int FirstLineTop(const Block& block, const RECT& rect, UINT format) {
  const long long top = rect.top;
  const long long bottom = rect.bottom;
  if (!(format & DT_SINGLELINE)) {
    return rect.top;
  }
  // Centring wins when DT_BOTTOM is set too. A 13-pixel line in a rectangle from 10 to 40 starts
  // at 10 + (30 - 13) / 2 = 18; a line taller than the rectangle gets a negative offset and starts
  // above it.
  if (format & DT_VCENTER) {
    return SaturatedSum(top, (bottom - top - block.lineHeight) / 2);
  }
  if (format & DT_BOTTOM) {
    return SaturatedSum(bottom, -block.lineHeight);
  }
  return rect.top;
}

// Called once per line with that line's own width, so each line of a block is centred or
// right-aligned by itself. A line of 50 in a rectangle from 0 to 120 is centred at 35.
int LineLeft(int width, const RECT& rect, UINT format) {
  const long long left = rect.left;
  const long long right = rect.right;
  if (format & DT_CENTER) {
    return SaturatedSum(left, (right - left - width) / 2);
  }
  if (format & DT_RIGHT) {
    return SaturatedSum(right, -width);
  }
  return rect.left;
}

void DrawBlock(DcObject& dc, Canvas& canvas, TextStyle& style, const Block& block, const RECT& rect,
               UINT format) {
  RECT clip = (format & DT_NOCLIP) ? canvas.clip : canvas.Clipped(rect);
  std::uint32_t ink = PixelFromColorref(dc.textColor);
  int top = FirstLineTop(block, rect, format);
  std::u32string_view text(block.text.text);
  for (std::size_t n = 0; n < block.lines.size(); ++n, top = SaturatedSum(top, block.lineHeight)) {
    const LineRange& line = block.lines[n];
    int left = LineLeft(block.widths[n], rect, format);
    RECT box = canvas.ToSurface(
        RECT{left, top, SaturatedSum(left, block.widths[n]), SaturatedSum(top, block.lineHeight)});
    // The background must be filled before the run, because glyphs are blended over what is
    // already there. It covers the line's measured width, not the whole rectangle.
    if (dc.backMode == OPAQUE) {
      canvas.Fill(IntersectRects(box, clip), PixelFromColorref(dc.backColor));
    }
    // The block's underline index becomes relative to this line: index 7 in a line starting at 5
    // becomes 2. Lines that don't hold the character get -1, which also covers text with no mark.
    int underline = block.text.underline - static_cast<int>(line.begin);
    if (block.text.underline < static_cast<int>(line.begin) ||
        block.text.underline >= static_cast<int>(line.end)) {
      underline = -1;
    }
    RunPlacement place{box.left, box.top, clip, nullptr};
    DrawRun(canvas, style, place, text.substr(line.begin, line.end - line.begin), ink, underline);
  }
}

// ExtTextOutW's dx counts UTF-16 units; the run wants one advance per code point.
std::vector<int> AdvancesPerCodepoint(std::u16string_view units, const int* dx) {
  std::vector<int> advances;
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Pairs are recognised by the same test as in DecodeUtf16, so entry i here belongs to code
    // point i there. For a surrogate pair and a letter, dx {5, 3, 4} gives {8, 4}; a lone
    // surrogate keeps its single entry.
    bool pair = units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() &&
                units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
    advances.push_back(pair ? dx[i] + dx[i + 1] : dx[i]);
    i += pair ? 1 : 0;
  }
  return advances;
}

}  // namespace
}  // namespace tapcel::gdi

using namespace tapcel::gdi;

int DrawTextW(HDC hdc, LPCWSTR text, int length, RECT* rect, UINT format) {
  DcObject* dc = Find<DcObject>(hdc);
  if (!dc || !rect) {
    return 0;
  }
  TextStyle style = StyleOf(*dc);
  Block block = LayOut(style, TextView(text, length), *rect, format);
  // Measuring only: the right and bottom edges are moved to fit the text and nothing is drawn. The
  // rectangle's incoming width has already served as the wrap limit in LayOut.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + block.Width();
    rect->bottom = rect->top + block.Height();
    return block.Height();
  }
  if (auto canvas = CanvasOf(*dc)) {
    DrawBlock(*dc, *canvas, style, block, *rect, format);
  }
  return block.Height();
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length,
                 const int* dx) {
  DcObject* dc = Find<DcObject>(hdc);
  if (!dc) {
    return FALSE;
  }
  auto canvas = CanvasOf(*dc);
  if (!canvas) {
    return FALSE;
  }
  // This fills the whole rectangle, even for empty text. The text's own background is then skipped
  // below, since ETO_OPAQUE replaces it whatever the background mode.
  if (rect && (options & ETO_OPAQUE)) {
    canvas->Fill(canvas->Clipped(*rect), tapcel::PixelFromColorref(dc->backColor));
  }
  std::u16string_view units = TextView(text, static_cast<int>(length));
  std::u32string codepoints = DecodeUtf16(units);
  TextStyle style = StyleOf(*dc);
  std::vector<int> advances = dx ? AdvancesPerCodepoint(units, dx) : std::vector<int>();
  int width = 0;
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    width += dx ? advances[i] : style.fonts->GlyphFor(style.em, codepoints[i]).advance;
  }
  RECT clip = (rect && (options & ETO_CLIPPED)) ? canvas->Clipped(*rect) : canvas->clip;
  RECT box = canvas->ToSurface(
      RECT{x, y, SaturatedSum(x, width), SaturatedSum(y, style.metrics.Height())});
  if (dc->backMode == OPAQUE && !(options & ETO_OPAQUE)) {
    canvas->Fill(IntersectRects(box, clip), tapcel::PixelFromColorref(dc->backColor));
  }
  // A null advances pointer makes DrawRun use the font's own advances. Otherwise it reads one
  // entry per code point from the local vector, which has to live until the run is drawn.
  RunPlacement place{box.left, box.top, clip, dx ? advances.data() : nullptr};
  DrawRun(*canvas, style, place, codepoints, tapcel::PixelFromColorref(dc->textColor), -1);
  return TRUE;
}

// Unlike DrawTextW, a negative length is refused here instead of meaning terminated text. Null
// text is accepted with length 0 and measures as width 0 by one line height. An '&' is measured
// like any other character.
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int length, SIZE* size) {
  DcObject* dc = Find<DcObject>(hdc);
  if (!dc || !size || length < 0 || (!text && length > 0)) {
    return FALSE;
  }
  TextStyle style = StyleOf(*dc);
  size->cx = RunWidth(style, DecodeUtf16(TextView(text, length)));
  size->cy = style.metrics.Height();
  return TRUE;
}
