// One line of text in a device context's font: measuring it and drawing its glyphs.
#pragma once

#include <string_view>

#include "platform/gdi/canvas.h"
#include "platform/gdi/font_renderer.h"

namespace tapcel::gdi {

struct DcObject;

// The default font's em size: 12 pixels gives a 13-pixel line with the IPA Gothic faces,
// which sits well in a 20-pixel label and a 30-pixel bar.
constexpr int kDefaultEmPixels = 12;

struct TextStyle {
  FontRenderer* fonts = nullptr;
  int em = kDefaultEmPixels;
  FaceMetrics metrics;
};

// The style of the font selected into dc (the default font when it is gone).
TextStyle StyleOf(const DcObject& dc);

int RunWidth(TextStyle& style, std::u32string_view text);

struct RunPlacement {
  int x = 0;                      // surface pixels: left of the run
  int top = 0;                    // surface pixels: top of the line; the baseline is top + ascent
  RECT clip{};                    // surface pixels
  const int* advances = nullptr;  // optional per-character advances (ExtTextOutW's dx)
};

// Draws the glyphs blended in pixel (0x00RRGGBB) and, when underline >= 0, a one-pixel
// underline below that character.
void DrawRun(Canvas& canvas, TextStyle& style, const RunPlacement& place, std::u32string_view text,
             std::uint32_t pixel, int underline);

}  // namespace tapcel::gdi
