// What the font renderer makes and keeps: glyph bitmaps and face metrics in pixels, and the
// face's own design values that the pixel sizes are derived from.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace tapcel::gdi {

// The largest em size drawn; larger requests are drawn at this size.
constexpr int kMaxEmPixels = 512;

struct Glyph {
  int advance = 0;  // pixels to the next glyph's origin
  int left = 0;     // bitmap offset right of the origin
  int top = 0;      // bitmap rows above the baseline
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // width x rows, 0..255

  bool operator==(const Glyph&) const = default;
};

struct FaceMetrics {
  int ascent = 0;
  int descent = 0;
  int averageWidth = 0;
  int maxWidth = 0;
  int Height() const { return ascent + descent; }

  bool operator==(const FaceMetrics&) const = default;
};

// The face's design values in font units, enough to choose an em size for a cell height.
struct FaceUnits {
  int unitsPerEm = 0;
  int ascender = 0;
  int descender = 0;  // below the baseline: negative

  bool operator==(const FaceUnits&) const = default;
};

// A glyph is made for one em size and one code point.
using GlyphKey = std::pair<int, char32_t>;

}  // namespace tapcel::gdi
