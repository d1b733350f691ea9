// The glyph cache on disk: the font file's stamp, and reading and replacing the cache file.
// The byte form is in glyph_cache.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gdi/glyph_cache.h"

namespace tapcel::gdi {

// The font file's path, modification time and size with the rasteriser's version; nullopt when
// the file cannot be looked at.
std::optional<FontStamp> StampOfFontFile(const std::string& path, std::uint32_t renderer);

// The cache in file when it was made from font; nullopt when it is missing, unreadable,
// damaged or made from anything else.
std::optional<GlyphCacheContents> LoadGlyphCache(const std::string& file, const FontStamp& font);

// Replaces file whole: written to a temporary file in the same folder (made if missing) and
// renamed over it, so no reader ever sees part of a file. Best effort: false when it could not
// be written, and then nothing is left behind.
bool StoreGlyphCache(const std::string& file, const GlyphCacheContents& contents);

}  // namespace tapcel::gdi
