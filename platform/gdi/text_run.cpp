#include "platform/gdi/text_run.h"

#include <algorithm>
#include <climits>

#include "platform/gdi/object_table.h"
#include "platform/gdi/text_layout.h"

namespace tapcel::gdi {
namespace {

// A height past the largest em drawn is drawn at that em (a cell height, at about that cell).
int EmOfHeight(FontRenderer& fonts, LONG requestedHeight) {
  if (requestedHeight < 0) {
    return std::min<LONG>(-requestedHeight, kMaxEmPixels);
  }
  if (requestedHeight > 0) {
    return fonts.EmForCellHeight(std::min<LONG>(requestedHeight, kMaxEmPixels));
  }
  return kDefaultEmPixels;
}

void DrawGlyph(Canvas& canvas, const RECT& clip, const Glyph& glyph, int originX, int baseline,
               std::uint32_t pixel) {
  int left = originX + glyph.left;
  int top = baseline - glyph.top;
  int x0 = std::max<int>(left, clip.left);
  int x1 = std::min<int>(left + glyph.width, clip.right);
  int y0 = std::max<int>(top, clip.top);
  int y1 = std::min<int>(top + glyph.rows, clip.bottom);
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = &glyph.coverage[static_cast<std::size_t>(y - top) * glyph.width];
    for (int x = x0; x < x1; ++x) {
      if (int coverage = row[x - left]) {
        canvas.Blend(x, y, pixel, coverage);
      }
    }
  }
}

}  // namespace

TextStyle StyleOf(const DcObject& dc) {
  auto& state = State();
  TextStyle style;
  style.fonts = &state.Fonts();
  const FontObject* font = state.Find<FontObject>(dc.font);
  style.em = EmOfHeight(*style.fonts, font ? font->requestedHeight : 0);
  style.metrics = style.fonts->Metrics(style.em);
  return style;
}

int RunWidth(TextStyle& style, std::u32string_view text) {
  int width = 0;
  for (char32_t c : text) {
    if (!IsLineBreak(c)) {
      width += style.fonts->GlyphFor(style.em, c).advance;
    }
  }
  return width;
}

// On a surface of scale N the glyphs are those of the em N times as large, placed where N times
// the device pixel positions put them, so the text is as sharp as the screen while it keeps the
// layout the program measured.
void DrawRun(Canvas& canvas, TextStyle& style, const RunPlacement& place, std::u32string_view text,
             std::uint32_t pixel, int underline) {
  RECT clip = IntersectRects(place.clip, canvas.clip);
  const int scale = canvas.scale;
  const int drawnEm = std::min(style.em * scale, kMaxEmPixels);
  // A glyph's ink may reach this far past its advance: anything further from the clip is not
  // drawn, so every position drawn at stays well inside an int.
  const long long reach = 2LL * drawnEm;
  const long long baseline = static_cast<long long>(place.top) + style.metrics.ascent * scale;
  if (baseline + reach < clip.top || baseline - reach > clip.bottom) {
    return;
  }
  long long pen = 0;  // device pixels from the run's left
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsLineBreak(text[i])) {
      continue;
    }
    const int advance =
        place.advances ? place.advances[i] : style.fonts->GlyphFor(style.em, text[i]).advance;
    const long long x = place.x + pen * scale;
    pen += advance;
    if (!style.fonts->HasFace() ||
        x + static_cast<long long>(advance) * scale + reach < clip.left || x - reach > clip.right) {
      continue;
    }
    const int left = static_cast<int>(x);
    const int line = static_cast<int>(baseline);
    DrawGlyph(canvas, clip, style.fonts->GlyphFor(drawnEm, text[i]), left, line, pixel);
    if (static_cast<int>(i) == underline) {
      const int y = line + std::max(1, style.metrics.descent / 2) * scale;
      const int right = static_cast<int>(std::min<long long>(x + 1LL * advance * scale, INT_MAX));
      canvas.Fill(IntersectRects(RECT{left, y, right, y + scale}, clip), pixel);
    }
  }
}

}  // namespace tapcel::gdi
