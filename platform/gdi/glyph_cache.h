// The glyph cache file's contents and their byte form. A program starts afresh every time and
// draws the same few dozen glyphs at the same sizes, so what the font renderer made last time is
// kept on disk: a start that finds all it needs there never opens the font with FreeType.
// The file is a cache file of the layer (cache_file.h) stamped with the font file and the
// rasteriser; its payload's byte form is here, in pure functions over bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/cache_file.h"
#include "platform/gdi/font_file.h"
#include "platform/gdi/glyph.h"

namespace tapcel::gdi {

// The glyph cache at path for glyphs made from font by the rasteriser of version renderer
// (another one may shade differently); a cache made from anything else is not used.
base::CacheFile GlyphCacheFile(const std::string& path, const FontFile& font,
                               std::uint32_t renderer);

// The largest glyph cache file read; far above what the bounds of GlyphsToKeep let one reach.
constexpr std::size_t kMaxGlyphCacheBytes = 16 << 20;

struct GlyphCacheContents {
  FaceUnits units;
  std::map<int, FaceMetrics> metrics;  // by em size
  std::map<GlyphKey, Glyph> glyphs;

  bool operator==(const GlyphCacheContents&) const = default;
};

std::string SerializeGlyphCache(const GlyphCacheContents& contents);

// The contents when bytes are a complete, well-formed payload; nullopt for anything else (empty,
// cut short, values no renderer makes).
std::optional<GlyphCacheContents> ParseGlyphCache(std::string_view bytes);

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
