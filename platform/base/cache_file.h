// The layer's cache files. Each is a header that this facility writes and checks (the cache's
// name, its format version, the stamp of what it was made from and the payload's size), then a
// payload in the cache's own form. A file that is missing, cut short, longer than its header
// says, of another cache or version, made from something else, or a symbolic link is not
// trusted: its reader gets nothing and makes the answer afresh, and the next write replaces it.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tapcel::base {

// $XDG_CACHE_HOME/tapcel, else ~/.cache/tapcel; a relative XDG_CACHE_HOME is ignored, as the
// XDG base directory rules say. Empty when there is no home either.
std::string CacheFolder();
// CacheFolder()/name; empty when there is no cache folder.
std::string CachePath(std::string_view name);

// A 64-bit FNV-1a over the pieces added, for stamps and cache file names.
class StampHash {
 public:
  StampHash& Add(std::string_view text);
  StampHash& Add(std::int64_t number);
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 1469598103934665603ull;
};

// A file's modification time in nanoseconds since the epoch.
std::int64_t ModifiedNs(const struct stat& info);

struct CacheFile {
  std::string path;           // empty: nothing is kept
  std::uint32_t name = 0;     // four letters naming the cache, CacheName("TGLY")
  std::uint32_t version = 0;  // raised whenever the payload's form or meaning changes
  std::uint64_t stamp = 0;    // what the payload was made from; another stamp is another file
};

constexpr std::uint32_t CacheName(const char (&letters)[5]) {
  return static_cast<std::uint32_t>(letters[0]) | static_cast<std::uint32_t>(letters[1]) << 8 |
         static_cast<std::uint32_t>(letters[2]) << 16 |
         static_cast<std::uint32_t>(letters[3]) << 24;
}

// The payload, when it is at most maxBytes.
std::optional<std::string> ReadCache(const CacheFile& file, std::size_t maxBytes);
// The payload straight into buffer, in one read: the payload's size when it fits capacity,
// nullopt otherwise (and for anything but a regular file).
std::optional<std::size_t> ReadCacheInto(const CacheFile& file, void* buffer, std::size_t capacity);
// Replaces the file whole (file_replace.h), making its folders. Best effort: a cache that cannot
// be written only costs the next start time.
bool WriteCache(const CacheFile& file, std::string_view payload);

}  // namespace tapcel::base
