// Finding the font file. Asking fontconfig costs a start far more than opening a known file, so
// the resolved path is kept in a cache file and fontconfig is asked only when that file is
// missing, names a font file that is gone, or names one that proves unusable.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tapcel::gdi {

// A font file as it was looked at: its modification time and size stamp what is made from it.
struct FontFile {
  std::string path;  // empty: no font file
  std::int64_t modifiedNs = 0;
  std::int64_t bytes = 0;
  bool fromCache = false;  // named by the cache file rather than looked up now
};

class FontRenderer;

// The regular file at path, looked at once; a FontFile with no path when there is none, or when
// path is not absolute or holds a zero byte.
FontFile LookAtFontFile(const std::string& path);

// The font file named by cacheFile if it is still there; otherwise lookup()'s answer, written to
// cacheFile for the next start. No path when nothing is found.
FontFile ResolveFontFile(const std::string& cacheFile, const std::function<std::string()>& lookup);

// The renderer of font (as ResolveFontFile found it) with its glyphs kept at glyphCacheFile. Unless
// the glyph cache vouches for the font, its face must open and have the glyphs of the soft keys'
// text; a cached font that fails is looked up anew with lookup(), and cacheFile rewritten. A face
// that fails keeps no glyph cache, so that a glyph cache only ever vouches for a usable font.
std::unique_ptr<FontRenderer> MakeCheckedRenderer(const std::string& cacheFile,
                                                  const std::string& glyphCacheFile,
                                                  const FontFile& font,
                                                  const std::function<std::string()>& lookup);

// Asks fontconfig for a Japanese Gothic face; "MS UI Gothic", "System" and the default font
// all map to it. Empty when fontconfig knows none.
std::string FindGothicFontFile();

}  // namespace tapcel::gdi
