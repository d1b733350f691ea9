/*
 * Finds an icon's image extension in a theme subfolder by reading the mapped cache file in place.
 * Open rejects an old or unfit file, maps it and has ReadDirectories number the subfolders.
 * Extension then hashes the name, follows one bucket's chain to the icon and scans its images for
 * the subfolder's number. Offsets come from the file, so reads go through Word, Half and String,
 * which check them against size_.
 */
#include "platform/shell/icon_theme_cache.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include "platform/base/bounded_file.h"

namespace tapcel::shell {
namespace {

constexpr std::uint16_t kHasXpm = 1;
constexpr std::uint16_t kHasSvg = 2;
constexpr std::uint16_t kHasPng = 4;
constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr int kMaxChain = 100000;  // a damaged file must not loop for ever

// GTK's hash of an icon name (over signed characters).
std::uint32_t NameHash(std::string_view name) {
  if (name.empty()) {
    return 0;
  }
  std::uint32_t hash = static_cast<std::uint32_t>(static_cast<signed char>(name[0]));
  for (std::size_t i = 1; i < name.size(); ++i) {
    // The shift and subtraction multiply by 31, modulo 2^32: "ab" gives 97 * 31 + 98 = 3105.
    hash = (hash << 5) - hash + static_cast<std::uint32_t>(static_cast<signed char>(name[i]));
  }
  return hash;
}

}  // namespace

std::unique_ptr<ThemeCache> ThemeCache::Open(const std::string& themeRoot) {
  const std::string path = themeRoot + "/icon-theme.cache";
  struct stat folder {};
  // The 12 bytes required below hold the header: Half(0), Word(4) and Word(8).
  const base::BoundedFile file = base::BoundedFile::Open(path, kMaxThemeCacheBytes);
  // A cache older than its folder no longer lists every icon, as GTK's rule has it (seconds).
  if (!file || file.size() < 12 || stat(themeRoot.c_str(), &folder) != 0 ||
      file.modifiedNs() / 1000000000 < folder.st_mtime) {
    return nullptr;
  }
  const std::size_t size = file.size();
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.fd(), 0);
  if (map == MAP_FAILED) {
    return nullptr;
  }
  // The object owns the mapping from here, so the failure return below unmaps it through the
  // destructor.
  std::unique_ptr<ThemeCache> cache(new ThemeCache(static_cast<const std::uint8_t*>(map), size));
  if (cache->Half(0) != 1 || !cache->ReadDirectories()) {
    return nullptr;
  }
  return cache;
}

ThemeCache::ThemeCache(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

ThemeCache::~ThemeCache() {
  munmap(const_cast<std::uint8_t*>(data_), size_);
}

// Reads outside the file give 0 (or kNone for words), which every caller treats as absent.
std::uint32_t ThemeCache::Word(std::size_t offset) const {
  if (offset + 4 > size_) {
    return kNone;
  }
  return static_cast<std::uint32_t>(data_[offset]) << 24 | data_[offset + 1] << 16 |
         data_[offset + 2] << 8 | data_[offset + 3];
}

std::uint16_t ThemeCache::Half(std::size_t offset) const {
  if (offset + 2 > size_) {
    return 0;
  }
  return static_cast<std::uint16_t>(data_[offset] << 8 | data_[offset + 1]);
}

std::string_view ThemeCache::String(std::size_t offset) const {
  if (offset >= size_) {
    return {};
  }
  const auto* begin = reinterpret_cast<const char*>(data_ + offset);
  std::size_t length = 0;
  // A string must end inside the file: one that reaches the end without a zero byte gives an empty
  // view.
  while (offset + length < size_ && begin[length] != '\0') {
    ++length;
  }
  return offset + length < size_ ? std::string_view(begin, length) : std::string_view();
}

bool ThemeCache::ReadDirectories() {
  hashOffset_ = Word(4);
  const std::uint32_t list = Word(8);
  const std::uint32_t count = Word(list);
  // Each subfolder takes a 4-byte offset, so a count above size_ / 4 cannot fit and would only
  // make a long loop.
  if (hashOffset_ == kNone || count == kNone || count > size_ / 4) {
    return false;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    directories_.emplace(std::string(String(Word(list + 4 + 4 * i))), static_cast<int>(i));
  }
  return true;
}

std::string ThemeCache::Extension(std::string_view name, const std::string& subfolder) const {
  const auto dir = directories_.find(subfolder);
  const std::uint32_t buckets = Word(hashOffset_);
  if (dir == directories_.end() || buckets == 0 || buckets == kNone) {
    return {};
  }
  // The buckets follow their count: hash 3105 with 10 buckets picks slot 5, the word at
  // hashOffset_ + 24.
  std::uint32_t icon = Word(hashOffset_ + 4 + 4 * (NameHash(name) % buckets));
  for (int steps = 0; icon != kNone && steps < kMaxChain; ++steps) {
    // An icon record holds the next icon's offset, then at 4 its name and at 8 its image list.
    if (String(Word(icon + 4)) == name) {
      const std::uint32_t images = Word(icon + 8);
      const std::uint32_t count = Word(images);
      for (std::uint32_t i = 0; count != kNone && i < count && i < size_ / 8; ++i) {
        const std::size_t image = images + 4 + 8 * static_cast<std::size_t>(i);
        if (Half(image) != dir->second) {
          continue;
        }
        const std::uint16_t flags = Half(image + 2);
        return (flags & kHasPng)   ? "png"
               : (flags & kHasSvg) ? "svg"
               : (flags & kHasXpm) ? "xpm"
                                   : "";
      }
      return {};
    }
    icon = Word(icon);
  }
  return {};
}

}  // namespace tapcel::shell
