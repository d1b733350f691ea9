// Feeds arbitrary bytes to the font path cache as a file on disk, whole or as the payload after
// a valid header, and checks the font that comes out: the cached name only when it is a font
// file that is there, named by an absolute path with no zero byte, and otherwise the looked-up
// font, with the cache rewritten to name it.
#include <cstring>
#include <string>

#include "platform/base/cache_file.h"
#include "platform/base/fuzz/fuzz_support.h"
#include "platform/gdi/font_file.h"

namespace {

using tapcel::fuzz::Check;

const tapcel::fuzz::ScratchFolder& Folder() {
  static const tapcel::fuzz::ScratchFolder folder;
  return folder;
}

// A valid header (the font cache's name, version 1, stamp 0) before the payload.
std::string WithHeader(std::string_view payload) {
  const std::uint32_t name = tapcel::base::CacheName("TFNT");
  const std::uint32_t version = 1;
  const std::uint64_t stamp = 0;
  const std::uint64_t bytes = payload.size();
  std::string file(24, '\0');
  std::memcpy(file.data(), &name, 4);
  std::memcpy(file.data() + 4, &version, 4);
  std::memcpy(file.data() + 8, &stamp, 8);
  std::memcpy(file.data() + 16, &bytes, 8);
  return file + std::string(payload);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string cached = Folder().Write("cached.ttf", "not really a font");
  static const std::string lookedUp = Folder().Write("looked-up.ttf", "nor is this");
  const std::string_view input = tapcel::fuzz::AsText(data, size);
  const std::string cacheFile = Folder().Path("font");
  // The first byte chooses the whole file or a payload behind a valid header; the payload may
  // name one of the folder's files, as "@" followed by the rest of the name.
  std::string payload(input.empty() ? input : input.substr(1));
  if (payload.starts_with("@")) {
    payload = Folder().path() + "/" + payload.substr(1);
  }
  const bool headed = !input.empty() && (input[0] & 1) != 0;
  Folder().Write("font", headed ? WithHeader(payload) : payload);

  const tapcel::gdi::FontFile font =
      tapcel::gdi::ResolveFontFile(cacheFile, [] { return lookedUp; });
  Check(!font.path.empty());
  Check(font.path.find('\0') == std::string::npos);
  if (font.fromCache) {
    Check(headed && font.path == payload);
    Check(font.path.front() == '/');
  } else {
    Check(font.path == lookedUp);
    // The cache now names the looked-up font for the next start.
    const tapcel::gdi::FontFile again =
        tapcel::gdi::ResolveFontFile(cacheFile, [] { return std::string(); });
    Check(again.fromCache && again.path == lookedUp);
  }
  return 0;
}
