// Finding the font file. Asking fontconfig costs about 12 ms at start while opening a known file
// costs well under one, so the resolved path is remembered in a cache file and fontconfig is
// asked only when that file is missing or names a font file that is gone.
#pragma once

#include <functional>
#include <string>

namespace tapcel::gdi {

// $XDG_CACHE_HOME/tapcel/font, else $HOME/.cache/tapcel/font; empty when neither is set.
std::string FontCacheFile();
// The glyph cache (glyph_cache.h) in the same folder: .../tapcel/glyphs; empty likewise.
std::string GlyphCacheFile();

// The path named by cacheFile if that font file exists; otherwise lookup()'s answer, written to
// cacheFile for the next start (when the answer is not empty). Empty when nothing is found.
std::string ResolveFontFile(const std::string& cacheFile,
                            const std::function<std::string()>& lookup);

// Asks fontconfig for a Japanese Gothic face; "MS UI Gothic", "System" and the default font
// all map to it. Empty when fontconfig knows none.
std::string FindGothicFontFile();

}  // namespace tapcel::gdi
