#include "platform/shell/icon_disk_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/base/file_replace.h"
#include "platform/shell/key_file.h"
#include "platform/shell/xdg_dirs.h"

namespace tapcel::shell {
namespace {

constexpr std::uint32_t kMagic = 0x31434954;  // "TIC1"

// What an entry starts with; the source path follows, then the pixels.
struct Header {
  std::uint32_t magic;
  std::uint32_t size;
  std::int64_t sourceMtimeNs;
  std::int64_t sourceBytes;
  std::uint32_t pathLength;
  std::uint32_t reserved;
};

std::string EntryPath(const std::string& folder, const std::string& source, int size) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (const char c : source) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  char name[40];
  std::snprintf(name, sizeof name, "%016llx-%d.icon", static_cast<unsigned long long>(hash), size);
  return folder + "/" + name;
}

bool SourceStamp(const std::string& source, std::int64_t* mtimeNs, std::int64_t* bytes) {
  struct stat info {};
  if (stat(source.c_str(), &info) != 0) {
    return false;
  }
  *mtimeNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  *bytes = static_cast<std::int64_t>(info.st_size);
  return true;
}

}  // namespace

std::string IconCacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const std::string base = cache != nullptr && cache[0] == '/' ? cache : HomeDir() + "/.cache";
  return base + "/tapcel/icons";
}

// The entry's pixels go straight from the file into the image, with no buffer between.
std::optional<ArgbImage> LoadCachedIcon(const std::string& folder, const std::string& source,
                                        int size) {
  std::int64_t mtime = 0, bytes = 0;
  if (size <= 0 || size > 4096 || !SourceStamp(source, &mtime, &bytes)) {
    return std::nullopt;
  }
  const int fd = open(EntryPath(folder, source, size).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  // One read for the whole entry, its layout known from size and the source's path; a byte
  // more is asked for, so that a longer file shows as one.
  const std::size_t pixels = static_cast<std::size_t>(size) * size;
  const std::size_t expected = sizeof(Header) + source.size() + pixels * 4;
  Header header{};
  std::string path(source.size(), '\0');
  ArgbImage image{size, size, std::vector<std::uint32_t>(pixels)};
  char extra = 0;
  iovec parts[] = {{&header, sizeof header},
                   {path.data(), path.size()},
                   {image.pixels.data(), pixels * 4},
                   {&extra, 1}};
  const bool valid = preadv(fd, parts, 4, 0) == static_cast<ssize_t>(expected) &&
                     header.magic == kMagic && header.size == static_cast<std::uint32_t>(size) &&
                     header.sourceMtimeNs == mtime && header.sourceBytes == bytes &&
                     header.pathLength == source.size() && path == source;
  close(fd);
  if (!valid) {
    return std::nullopt;
  }
  return image;
}

void StoreCachedIcon(const std::string& folder, const std::string& source, int size,
                     const ArgbImage& image) {
  Header header{kMagic, static_cast<std::uint32_t>(size),          0,
                0,      static_cast<std::uint32_t>(source.size()), 0};
  if (image.width != size || image.height != size ||
      !SourceStamp(source, &header.sourceMtimeNs, &header.sourceBytes)) {
    return;
  }
  std::string data(reinterpret_cast<const char*>(&header), sizeof header);
  data += source;
  data.append(reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size() * 4);
  MakeFolders(folder);
  base::ReplaceFile(EntryPath(folder, source, size), data);
}

}  // namespace tapcel::shell
