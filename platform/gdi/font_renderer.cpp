#include "platform/gdi/font_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace tapcel::gdi {
namespace {

FT_Library AsLibrary(void* p) {
  return static_cast<FT_Library>(p);
}
FT_Face AsFace(void* p) {
  return static_cast<FT_Face>(p);
}

int CeilPixels(FT_Pos value26_6) {
  return static_cast<int>((value26_6 + 63) >> 6);
}
int RoundPixels(FT_Pos value26_6) {
  return static_cast<int>((value26_6 + 32) >> 6);
}

constexpr int kMaxEm = 512;

}  // namespace

FontRenderer::FontRenderer(const std::string& path) {
  FT_Library library = nullptr;
  if (path.empty() || FT_Init_FreeType(&library) != 0) {
    return;
  }
  library_ = library;
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) == 0) {
    face_ = face;
  }
}

FontRenderer::~FontRenderer() {
  if (face_) {
    FT_Done_Face(AsFace(face_));
  }
  if (library_) {
    FT_Done_FreeType(AsLibrary(library_));
  }
}

bool FontRenderer::SetSize(int emPixels) {
  if (!face_) {
    return false;
  }
  if (currentEm_ != emPixels) {
    if (FT_Set_Pixel_Sizes(AsFace(face_), 0, static_cast<FT_UInt>(emPixels)) != 0) {
      return false;
    }
    currentEm_ = emPixels;
  }
  return true;
}

FaceMetrics FontRenderer::Metrics(int emPixels) {
  emPixels = std::clamp(emPixels, 1, kMaxEm);
  if (auto it = metrics_.find(emPixels); it != metrics_.end()) {
    return it->second;
  }
  FaceMetrics m;
  if (SetSize(emPixels)) {
    const FT_Size_Metrics& size = AsFace(face_)->size->metrics;
    m.ascent = CeilPixels(size.ascender);
    m.descent = CeilPixels(-size.descender);
    m.maxWidth = CeilPixels(size.max_advance);
    m.averageWidth = GlyphFor(emPixels, U'x').advance;
  } else {
    // Without a face: the proportions of a typical Gothic face, so layout still works.
    m.ascent = (emPixels * 7 + 4) / 8;
    m.descent = emPixels - m.ascent + 1;
    m.averageWidth = emPixels / 2;
    m.maxWidth = emPixels;
  }
  metrics_.emplace(emPixels, m);
  return m;
}

int FontRenderer::EmForCellHeight(int cellPixels) {
  if (!face_) {
    return cellPixels;
  }
  FT_Face face = AsFace(face_);
  double units = static_cast<double>(face->ascender - face->descender);
  if (units <= 0) {
    return cellPixels;
  }
  return std::max(1, static_cast<int>(std::lround(cellPixels * face->units_per_EM / units)));
}

const Glyph& FontRenderer::GlyphFor(int emPixels, char32_t codepoint) {
  emPixels = std::clamp(emPixels, 1, kMaxEm);
  auto key = std::make_pair(emPixels, codepoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) {
    return it->second;
  }
  Glyph glyph;
  if (SetSize(emPixels)) {
    FT_Face face = AsFace(face_);
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
      FT_GlyphSlot slot = face->glyph;
      glyph.advance = RoundPixels(slot->advance.x);
      glyph.left = slot->bitmap_left;
      glyph.top = slot->bitmap_top;
      glyph.width = static_cast<int>(slot->bitmap.width);
      glyph.rows = static_cast<int>(slot->bitmap.rows);
      glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
      for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
        std::copy(row, row + glyph.width, glyph.coverage.begin() + y * glyph.width);
      }
    }
  } else {
    glyph.advance = emPixels / 2;
  }
  return glyphs_.emplace(key, std::move(glyph)).first->second;
}

}  // namespace tapcel::gdi
