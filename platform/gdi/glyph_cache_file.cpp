/*
 * Ties a glyph cache on disk to the font it was made from. StampOfFontFile turns a font file's
 * path, modification time and size into a stamp, LoadGlyphCache reads a cache whole and has
 * ParseGlyphCache judge its bytes against such a stamp, and StoreGlyphCache puts new contents in
 * its place. Failures come back as nullopt or false.
 */
#include "platform/gdi/glyph_cache_file.h"
#include "platform/base/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tapcel::gdi {
namespace {

// Far above what the bounds of GlyphsToKeep let a cache reach; a larger file is not read.
constexpr off_t kMaxCacheFileBytes = 16 << 20;

bool ReadWhole(int fd, std::string* bytes) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxCacheFileBytes) {
    return false;
  }
  bytes->resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  // One read may return fewer bytes than asked for: with 60 of 100 got, the next pass asks for 40
  // at offset 60.
  while (got < bytes->size()) {
    const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;  // shrunk while read: the writer's rename makes this a stale file anyway
    }
    got += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<FontStamp> StampOfFontFile(const std::string& path, std::uint32_t renderer) {
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  FontStamp stamp;
  stamp.path = path;
  // Widened to 64 bits before the multiplication; 2 s and 5 ns give 2000000005.
  stamp.modifiedNs =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  stamp.bytes = static_cast<std::int64_t>(info.st_size);
  stamp.renderer = renderer;
  return stamp;
}

std::optional<GlyphCacheContents> LoadGlyphCache(const std::string& file, const FontStamp& font) {
  const int fd = file.empty() ? -1 : open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  std::string bytes;
  const bool read = ReadWhole(fd, &bytes);
  close(fd);
  return read ? ParseGlyphCache(bytes, font) : std::nullopt;
}

bool StoreGlyphCache(const std::string& file, const GlyphCacheContents& contents) {
  if (file.empty()) {
    return false;
  }
  std::error_code error;
  // The error is not looked at: the result is ReplaceFile's alone.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
  return base::ReplaceFile(file, SerializeGlyphCache(contents));
}

}  // namespace tapcel::gdi
