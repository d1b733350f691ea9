#include "platform/shell/icon_disk_cache.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

#include "platform/base/cache_file.h"

namespace tapcel::shell {
namespace {

constexpr int kMaxSize = 4096;

// The entry of source at size while the source is as it is now; no path when it cannot be
// looked at.
base::CacheFile EntryFor(const std::string& folder, const std::string& source, int size) {
  struct stat info {};
  if (folder.empty() || size <= 0 || size > kMaxSize || stat(source.c_str(), &info) != 0) {
    return {};
  }
  char name[40];
  std::snprintf(name, sizeof name, "/%016llx-%d.icon",
                static_cast<unsigned long long>(base::StampHash().Add(source).value()), size);
  const std::uint64_t stamp = base::StampHash()
                                  .Add(source)
                                  .Add(base::ModifiedNs(info))
                                  .Add(static_cast<std::int64_t>(info.st_size))
                                  .Add(size)
                                  .value();
  return {folder + name, base::CacheName("TICO"), 1, stamp};
}

}  // namespace

// The entry's pixels go straight from the file into the image, with no buffer between.
std::optional<ArgbImage> LoadCachedIcon(const std::string& folder, const std::string& source,
                                        int size) {
  const base::CacheFile entry = EntryFor(folder, source, size);
  if (entry.path.empty()) {
    return std::nullopt;
  }
  ArgbImage image{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size)};
  const std::size_t bytes = image.pixels.size() * 4;
  if (base::ReadCacheInto(entry, image.pixels.data(), bytes) != bytes) {
    return std::nullopt;
  }
  return image;
}

void StoreCachedIcon(const std::string& folder, const std::string& source, int size,
                     const ArgbImage& image) {
  if (image.width == size && image.height == size) {
    base::WriteCache(EntryFor(folder, source, size),
                     {reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size() * 4});
  }
}

}  // namespace tapcel::shell
