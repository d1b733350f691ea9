// GTK's icon-theme.cache, the index that gtk-update-icon-cache writes into a theme folder:
// which icon names each subfolder holds, found by hashing the name. Reading it replaces a
// listing of every subfolder of the theme (hundreds for Adwaita and hicolor) at the first
// look-up. A cache older than its theme folder is ignored, as GTK ignores it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tapcel::shell {

// The largest themes' caches are a few megabytes; a bigger file is not one, and is not mapped.
inline constexpr std::size_t kMaxThemeCacheBytes = 64 << 20;

class ThemeCache {
 public:
  // The cache of a theme folder; null when it is missing, stale or damaged.
  static std::unique_ptr<ThemeCache> Open(const std::string& themeRoot);
  ~ThemeCache();
  ThemeCache(const ThemeCache&) = delete;
  ThemeCache& operator=(const ThemeCache&) = delete;

  // The best image extension ("png", "svg", "xpm") of the icon in the subfolder; empty when
  // the subfolder does not have it.
  std::string Extension(std::string_view name, const std::string& subfolder) const;

 private:
  ThemeCache(const std::uint8_t* data, std::size_t size);
  std::uint32_t Word(std::size_t offset) const;
  std::uint16_t Half(std::size_t offset) const;
  std::string_view String(std::size_t offset) const;
  bool ReadDirectories();

  const std::uint8_t* data_;
  std::size_t size_;
  std::uint32_t hashOffset_ = 0;
  std::unordered_map<std::string, int> directories_;  // subfolder -> index in the cache
};

}  // namespace tapcel::shell
