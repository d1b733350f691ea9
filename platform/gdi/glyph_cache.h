// The glyph cache file's contents and their byte form. A program starts afresh every time and
// draws the same few dozen glyphs at the same sizes, so what the font renderer made last time is
// kept on disk: a start that finds all it needs there never opens the font with FreeType.
// Pure functions over bytes; reading and writing the file is in glyph_cache_file.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi/glyph.h"

namespace tapcel::gdi {

// What the glyphs were made from. A cache made from anything else is not used.
struct FontStamp {
  std::string path;
  std::int64_t modifiedNs = 0;  // the font file's modification time
  std::int64_t bytes = 0;       // the font file's size
  std::uint32_t renderer = 0;   // the rasteriser's version: another one may shade differently

  bool operator==(const FontStamp&) const = default;
};

struct GlyphCacheContents {
  FontStamp font;
  FaceUnits units;
  std::map<int, FaceMetrics> metrics;  // by em size
  std::map<GlyphKey, Glyph> glyphs;

  bool operator==(const GlyphCacheContents&) const = default;
};

std::string SerializeGlyphCache(const GlyphCacheContents& contents);

// The contents when bytes are a complete, well-formed cache made from exactly font; nullopt for
// anything else (empty, cut short, another format version or font, values no renderer makes).
std::optional<GlyphCacheContents> ParseGlyphCache(std::string_view bytes, const FontStamp& font);

// A glyph the renderer holds, and whether this process has asked for it.
struct CachedGlyph {
  Glyph glyph;
  bool usedNow = false;
};

// How much one cache file keeps: a program that draws a large text (a long file name list, every
// kana) would otherwise make it grow for ever.
struct GlyphCacheBounds {
  std::size_t glyphs = 4096;
  std::size_t coverageBytes = 4u << 20;
};

// Every glyph when they all fit the bounds; otherwise only those this process used, in key
// order, as many as fit. The glyphs another program alone needed are then made again by it.
std::map<GlyphKey, Glyph> GlyphsToKeep(const std::map<GlyphKey, CachedGlyph>& glyphs,
                                       GlyphCacheBounds bounds = {});

}  // namespace tapcel::gdi
