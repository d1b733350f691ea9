#include "platform/gdi/font_file.h"
#include "platform/base/file_replace.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"

namespace tapcel::gdi {
namespace {

bool IsFontFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Plain reads, not a file stream: the first stream of a process sets up the C++ locale, about
// 0.1 ms of a start that needs no locale.
std::string ReadFirstLine(const std::string& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return {};
  }
  char buffer[4096];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  close(fd);
  if (got <= 0) {
    return {};
  }
  const std::string_view text(buffer, static_cast<std::size_t>(got));
  return std::string(text.substr(0, text.find('\n')));
}

void WriteCache(const std::string& cacheFile, const std::string& fontPath) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(cacheFile).parent_path(), error);
  // A cache that cannot be written only costs the next start time.
  base::ReplaceFile(cacheFile, fontPath + '\n');
}

// $XDG_CACHE_HOME/tapcel, else $HOME/.cache/tapcel; empty when neither is set.
std::string CacheFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
    return std::string(xdg) + "/tapcel";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.cache/tapcel";
  }
  return {};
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

std::string FontCacheFile() {
  const std::string folder = CacheFolder();
  return folder.empty() ? folder : folder + "/font";
}

std::string GlyphCacheFile() {
  const std::string folder = CacheFolder();
  return folder.empty() ? folder : folder + "/glyphs";
}

std::string ResolveFontFile(const std::string& cacheFile,
                            const std::function<std::string()>& lookup) {
  if (!cacheFile.empty()) {
    std::string cached = ReadFirstLine(cacheFile);
    if (IsFontFile(cached)) {
      return cached;
    }
  }
  std::string found = lookup();
  if (!IsFontFile(found)) {
    return {};
  }
  if (!cacheFile.empty()) {
    WriteCache(cacheFile, found);
  }
  return found;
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

const std::string& FontFilePath() {
  auto& state = State();
  if (!state.fontFilePath) {
    state.fontFilePath = ResolveFontFile(FontCacheFile(), FindGothicFontFile);
  }
  return *state.fontFilePath;
}

}  // namespace tapcel::gdi
