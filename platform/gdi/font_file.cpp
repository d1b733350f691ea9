#include "platform/gdi/font_file.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <climits>

#include "platform/base/cache_file.h"
#include "platform/gdi/font_renderer.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"

namespace tapcel::gdi {
namespace {

// The payload is the font file's path. It stays valid while that file is there, whatever
// fontconfig would answer now: asking it is what the cache saves.
base::CacheFile FontPathCache(const std::string& path) {
  return {path, base::CacheName("TFNT"), 1, 0};
}

// The glyphs the programs cannot do without: their soft keys' labels.
constexpr std::u32string_view kSoftKeyText = U"前のページ次のページ";

FontFile LookUpAndKeep(const base::CacheFile& cache, const std::function<std::string()>& lookup) {
  FontFile found = LookAtFontFile(lookup());
  if (!found.path.empty()) {
    base::WriteCache(cache, found.path);
  }
  return found;
}

// The matched file if it covers Japanese kana, so a Latin-only fallback is never taken.
std::string MatchFamily(FcConfig* config, const char* family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string path;
  FcChar8* file = nullptr;
  FcCharSet* charset = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
      FcCharSetHasChar(charset, 0x3042)) {
    path = reinterpret_cast<const char*>(file);
  }
  if (match) {
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

}  // namespace

// Only an absolute path without a zero byte names one file: a relative one would name another
// from another working folder, and stat would look at the part before a zero byte.
FontFile LookAtFontFile(const std::string& path) {
  struct stat info {};
  if (!path.starts_with('/') || path.find('\0') != std::string::npos ||
      stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return {};
  }
  return {path, base::ModifiedNs(info), static_cast<std::int64_t>(info.st_size)};
}

FontFile ResolveFontFile(const std::string& cacheFile, const std::function<std::string()>& lookup) {
  const base::CacheFile cache = FontPathCache(cacheFile);
  char named[PATH_MAX];
  if (const auto length = base::ReadCacheInto(cache, named, sizeof named)) {
    FontFile font = LookAtFontFile(std::string(named, *length));
    if (!font.path.empty()) {
      font.fromCache = true;
      return font;
    }
  }
  return LookUpAndKeep(cache, lookup);
}

std::unique_ptr<FontRenderer> MakeCheckedRenderer(const std::string& cacheFile,
                                                  const std::string& glyphCacheFile,
                                                  const FontFile& font,
                                                  const std::function<std::string()>& lookup) {
  auto renderer = std::make_unique<FontRenderer>(font, glyphCacheFile);
  if (font.path.empty() || renderer->HasGlyphsFor(kSoftKeyText)) {
    return renderer;
  }
  if (font.fromCache) {
    const FontFile found = LookUpAndKeep(FontPathCache(cacheFile), lookup);
    if (found.path != font.path) {
      return MakeCheckedRenderer(cacheFile, glyphCacheFile, found, lookup);  // not from the cache
    }
  }
  renderer->KeepNoCache();
  return renderer;
}

std::string FindGothicFontFile() {
  // A private configuration, released after the lookup: fontconfig's process-wide one would
  // stay allocated for the program's life although it is needed once.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    return {};
  }
  std::string path;
  // The proportional IPA Gothic first: the device's UI face is proportional too.
  for (const char* family : {"IPAPGothic", "IPAGothic", "sans-serif"}) {
    path = MatchFamily(config, family);
    if (!path.empty()) {
      break;
    }
  }
  FcConfigDestroy(config);
  return path;
}

const FontFile& TheFontFile() {
  auto& state = State();
  if (!state.fontFile) {
    state.fontFile = ResolveFontFile(base::CachePath("font"), FindGothicFontFile);
  }
  return *state.fontFile;
}

}  // namespace tapcel::gdi
