// The one FreeType face all text uses, with its glyphs rendered once per size and kept. What it
// made is kept on disk as well (glyph_cache.h), so the face is opened only for the first size or
// glyph that the cache of an earlier run lacks.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi/glyph_cache.h"

namespace tapcel::gdi {

// The largest font file opened. The largest CJK collections are tens of megabytes, and
// FreeType reads only the pieces it needs, so this keeps out only what is no font at all.
inline constexpr std::size_t kMaxFontFileBytes = std::size_t{512} << 20;

class FontRenderer {
 public:
  // A font file with no path, or one that does not open, gives a renderer without a face: it
  // measures with estimates and draws nothing. cacheFile is where glyphs are kept between runs;
  // empty keeps none.
  explicit FontRenderer(const FontFile& font, const std::string& cacheFile = {});
  ~FontRenderer();
  FontRenderer(const FontRenderer&) = delete;
  FontRenderer& operator=(const FontRenderer&) = delete;

  // A cache made from this very file (path, time, size) proves that it opened as a face before,
  // so the face counts as there until an open is tried and fails.
  bool HasFace() const { return face_ != nullptr || faceDeferred_; }
  FaceMetrics Metrics(int emPixels);
  // The em size whose ascent + descent is cellPixels.
  int EmForCellHeight(int cellPixels);
  const Glyph& GlyphFor(int emPixels, char32_t codepoint);

  // Whether the face has every character of text. A glyph cache that matched counts as proof,
  // without opening the face: only a face that had them wrote one (see MakeCheckedRenderer).
  bool HasGlyphsFor(std::u32string_view text);
  // Keeps nothing on disk from now on.
  void KeepNoCache() { cache_.path.clear(); }

  // Writes the cache file when glyphs or metrics were made since it was read or last written.
  void SaveCacheIfChanged();
  // Whether FreeType was started at all: a start that found everything in the cache did not.
  bool StartedFreeType() const { return library_ != nullptr; }

 private:
  void MarkChanged();
  void LoadCache();
  void OpenFace();
  bool SetSize(int emPixels);
  Glyph Render(int emPixels, char32_t codepoint);

  std::string path_;
  base::CacheFile cache_;           // no path: glyphs are not kept
  std::optional<FaceUnits> units_;  // from the face, or from the cache before it is opened
  bool faceDeferred_ = false;       // the cache matched and the face is not opened yet
  bool changed_ = false;            // made something the cache file lacks
  void* library_ = nullptr;         // FT_Library
  void* face_ = nullptr;            // FT_Face
  void* stream_ = nullptr;          // the FontStream reading the font file
  int currentEm_ = 0;
  std::map<GlyphKey, CachedGlyph> glyphs_;
  std::map<int, FaceMetrics> metrics_;
};

}  // namespace tapcel::gdi
