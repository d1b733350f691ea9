// The one FreeType face all text uses, with its glyphs rendered once per size and kept.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tapcel::gdi {

struct Glyph {
  int advance = 0;  // pixels to the next glyph's origin
  int left = 0;     // bitmap offset right of the origin
  int top = 0;      // bitmap rows above the baseline
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // width x rows, 0..255
};

struct FaceMetrics {
  int ascent = 0;
  int descent = 0;
  int averageWidth = 0;
  int maxWidth = 0;
  int Height() const { return ascent + descent; }
};

class FontRenderer {
 public:
  // An empty or unreadable path gives a renderer without a face: it measures with estimates
  // and draws nothing.
  explicit FontRenderer(const std::string& path);
  ~FontRenderer();
  FontRenderer(const FontRenderer&) = delete;
  FontRenderer& operator=(const FontRenderer&) = delete;

  bool HasFace() const { return face_ != nullptr; }
  FaceMetrics Metrics(int emPixels);
  // The em size whose ascent + descent is cellPixels.
  int EmForCellHeight(int cellPixels);
  const Glyph& GlyphFor(int emPixels, char32_t codepoint);

 private:
  bool SetSize(int emPixels);

  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  void* stream_ = nullptr;   // the FontStream reading the font file
  int currentEm_ = 0;
  std::map<std::pair<int, char32_t>, Glyph> glyphs_;
  std::map<int, FaceMetrics> metrics_;
};

}  // namespace tapcel::gdi
