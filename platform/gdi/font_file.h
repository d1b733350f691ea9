// Finding the font file. Asking fontconfig costs a start far more than opening a known file, so
// the resolved path is kept in a cache file and fontconfig is asked only when that file is
// missing or names a font file that is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tapcel::gdi {

// A font file as it was looked at: its modification time and size stamp what is made from it.
struct FontFile {
  std::string path;  // empty: no font file
  std::int64_t modifiedNs = 0;
  std::int64_t bytes = 0;
};

// The regular file at path, looked at once; a FontFile with no path when there is none.
FontFile LookAtFontFile(const std::string& path);

// The font file named by cacheFile if it is still there; otherwise lookup()'s answer, written to
// cacheFile for the next start. No path when nothing is found.
FontFile ResolveFontFile(const std::string& cacheFile, const std::function<std::string()>& lookup);

// Asks fontconfig for a Japanese Gothic face; "MS UI Gothic", "System" and the default font
// all map to it. Empty when fontconfig knows none.
std::string FindGothicFontFile();

}  // namespace tapcel::gdi
