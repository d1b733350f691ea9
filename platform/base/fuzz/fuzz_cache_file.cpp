// Feeds arbitrary bytes to the cache-file reader as a file on disk, whole or after a header that
// matches the reader's own, and checks what it may trust: a payload comes back only when the
// file is exactly its header and that payload, both readers agree on it, a bound is kept, and
// what WriteCache writes reads back unchanged.
#include <cstring>
#include <optional>
#include <string>

#include "platform/base/cache_file.h"
#include "platform/base/fuzz/fuzz_support.h"

namespace {

using tapcel::base::CacheFile;
using tapcel::fuzz::Check;

constexpr std::size_t kHeaderBytes = 24;  // name, version, stamp, payload size

const tapcel::fuzz::ScratchFolder& Folder() {
  static const tapcel::fuzz::ScratchFolder folder;
  return folder;
}

CacheFile FuzzCache(const std::string& path) {
  return {path, tapcel::base::CacheName("TFUZ"), 7, 0x0123456789ABCDEFull};
}

// The header WriteCache would put before payloadBytes of payload.
std::string HeaderFor(const CacheFile& cache, std::uint64_t payloadBytes) {
  std::string header(kHeaderBytes, '\0');
  std::memcpy(header.data(), &cache.name, 4);
  std::memcpy(header.data() + 4, &cache.version, 4);
  std::memcpy(header.data() + 8, &cache.stamp, 8);
  std::memcpy(header.data() + 16, &payloadBytes, 8);
  return header;
}

// The first byte chooses how the rest is written: as the whole file, or as the payload behind
// a header that matches (or that states another size).
std::string FileBytes(const CacheFile& cache, std::string_view input) {
  if (input.empty()) {
    return {};
  }
  const unsigned mode = static_cast<unsigned char>(input[0]) % 3;
  const std::string_view rest = input.substr(1);
  if (mode == 0) {
    return std::string(rest);
  }
  const std::uint64_t stated = mode == 1 ? rest.size() : rest.size() + 1;
  return HeaderFor(cache, stated) + std::string(rest);
}

void CheckTrusted(const CacheFile& cache, const std::string& file, std::size_t maxBytes) {
  const std::optional<std::string> payload = tapcel::base::ReadCache(cache, maxBytes);
  if (payload) {
    Check(payload->size() <= maxBytes);
    Check(file == HeaderFor(cache, payload->size()) + *payload);
  }
  std::string buffer(maxBytes, '\0');
  const std::optional<std::size_t> into =
      tapcel::base::ReadCacheInto(cache, buffer.data(), buffer.size());
  Check(into.has_value() == payload.has_value());
  if (into) {
    Check(buffer.substr(0, *into) == *payload);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = tapcel::fuzz::AsText(data, size);
  const CacheFile cache = FuzzCache(Folder().Path("cache"));
  const std::string file = FileBytes(cache, input);
  Folder().Write("cache", file);
  for (const std::size_t maxBytes : {std::size_t{0}, std::size_t{8}, file.size()}) {
    CheckTrusted(cache, file, maxBytes);
  }
  // Another cache's reader trusts none of it.
  CacheFile other = cache;
  other.version += 1;
  Check(!tapcel::base::ReadCache(other, file.size()));

  const CacheFile written = FuzzCache(Folder().Path("written/cache"));
  Check(tapcel::base::WriteCache(written, input));
  Check(tapcel::base::ReadCache(written, input.size()) == std::string(input));
  return 0;
}
