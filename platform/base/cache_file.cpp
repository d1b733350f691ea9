#include "platform/base/cache_file.h"

#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "platform/base/bounded_file.h"
#include "platform/base/file_replace.h"

namespace tapcel::base {
namespace {

// In the machine's own byte order: a file of another machine's order reads as another name.
struct Header {
  std::uint32_t name;
  std::uint32_t version;
  std::uint64_t stamp;
  std::uint64_t payloadBytes;
};

// A symbolic link is not followed (someone else may have put it there), and a FIFO or device
// put in a cache file's place reads as no cache.
BoundedFile OpenCache(const CacheFile& file, std::size_t maxPayloadBytes) {
  const std::size_t bound =
      maxPayloadBytes > SIZE_MAX - sizeof(Header) ? SIZE_MAX : maxPayloadBytes + sizeof(Header);
  return BoundedFile::Open(file.path, bound, Links::Refuse);
}

// Reads the header and the payload into payload, with a byte more asked for so that a longer
// file shows as one; the payload's size when the whole file is this cache's.
std::optional<std::size_t> ReadWhole(const BoundedFile& opened, const CacheFile& file,
                                     iovec payload) {
  Header header{};
  char extra = 0;
  iovec parts[] = {{&header, sizeof header}, payload, {&extra, 1}};
  const ssize_t got = preadv(opened.fd(), parts, 3, 0);
  if (got < static_cast<ssize_t>(sizeof header) || header.name != file.name ||
      header.version != file.version || header.stamp != file.stamp ||
      header.payloadBytes > payload.iov_len ||
      header.payloadBytes != static_cast<std::size_t>(got) - sizeof header) {
    return std::nullopt;
  }
  return header.payloadBytes;
}

}  // namespace

// A missing home is not made (a root process with a stale HOME would make it), and a folder that
// is a link someone else made is not written through: the caches would land where they chose.
// A link of the user's own is their choice and is followed.
std::string CacheFolder() {
  std::string folder;
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/') {
    folder = std::string(cache) + "/tapcel";
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    struct stat info {};
    if (stat(home, &info) != 0 || !S_ISDIR(info.st_mode)) {
      return {};
    }
    folder = std::string(home) + "/.cache/tapcel";
  } else {
    return {};
  }
  struct stat info {};
  if (lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && info.st_uid != geteuid()) {
    return {};
  }
  return folder;
}

std::string CachePath(std::string_view name) {
  std::string path = CacheFolder();
  if (!path.empty()) {
    path.append("/").append(name);
  }
  return path;
}

StampHash& StampHash::Add(std::string_view text) {
  for (const char c : text) {
    hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  hash_ = (hash_ ^ 0xFFu) * 1099511628211ull;  // a separator no UTF-8 text holds
  return *this;
}

StampHash& StampHash::Add(std::int64_t number) {
  return Add(std::to_string(number));
}

std::int64_t ModifiedNs(const struct stat& info) {
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

std::optional<std::string> ReadCache(const CacheFile& file, std::size_t maxBytes) {
  const BoundedFile opened = OpenCache(file, maxBytes);
  if (!opened || opened.size() < sizeof(Header)) {
    return std::nullopt;
  }
  std::string payload(opened.size() - sizeof(Header), '\0');
  if (!ReadWhole(opened, file, {payload.data(), payload.size()})) {
    return std::nullopt;
  }
  return payload;
}

std::optional<std::size_t> ReadCacheInto(const CacheFile& file, void* buffer,
                                         std::size_t capacity) {
  const BoundedFile opened = OpenCache(file, capacity);
  return opened ? ReadWhole(opened, file, {buffer, capacity}) : std::nullopt;
}

bool WriteCache(const CacheFile& file, std::string_view payload) {
  if (file.path.empty()) {
    return false;
  }
  const Header header{file.name, file.version, file.stamp, payload.size()};
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes += payload;
  return ReplaceFile(file.path, bytes);
}

}  // namespace tapcel::base
