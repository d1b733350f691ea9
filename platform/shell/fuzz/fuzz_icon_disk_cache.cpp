// Feeds arbitrary bytes to the scaled icon cache as the entry file of an icon, whole or as the
// payload behind the entry's own header, and checks what is trusted: an icon of the asked size
// whose pixels are the payload, and only when the payload is exactly that many pixels.
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/base/fuzz/fuzz_support.h"
#include "platform/shell/icon_disk_cache.h"

namespace {

using tapcel::fuzz::Check;
using tapcel::shell::ArgbImage;

constexpr int kSize = 4;
constexpr std::size_t kHeaderBytes = 24;

struct Entry {
  std::string folder;
  std::string source;
  std::string file;    // the entry's file in folder
  std::string header;  // its name, version and stamp, as the cache wrote them
};

// An entry written by the cache itself, for a source file that then stays as it is.
Entry MakeEntry(const tapcel::fuzz::ScratchFolder& scratch) {
  Entry entry{scratch.Path("icons"), scratch.Write("source.png", "a source image"), {}, {}};
  const ArgbImage image{kSize, kSize, std::vector<std::uint32_t>(kSize * kSize, 0xFF336699)};
  tapcel::shell::StoreCachedIcon(entry.folder, entry.source, kSize, image);
  for (const auto& file : std::filesystem::directory_iterator(entry.folder)) {
    entry.file = file.path().filename().string();
  }
  Check(!entry.file.empty());
  Check(tapcel::shell::LoadCachedIcon(entry.folder, entry.source, kSize).has_value());
  entry.header = std::string(kHeaderBytes, '\0');
  const int fd = ::open((entry.folder + "/" + entry.file).c_str(), O_RDONLY);
  Check(fd >= 0 && ::read(fd, entry.header.data(), 16) == 16);
  ::close(fd);
  return entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tapcel::fuzz::ScratchFolder scratch;
  static const Entry entry = MakeEntry(scratch);
  const std::string_view input = tapcel::fuzz::AsText(data, size);
  // The first byte chooses the whole file, or the rest behind the entry's header.
  const std::string payload(input.empty() ? input : input.substr(1));
  const bool headed = !input.empty() && (input[0] & 1) != 0;
  std::string file = payload;
  if (headed) {
    std::string header = entry.header;
    const std::uint64_t bytes = payload.size();
    std::memcpy(header.data() + 16, &bytes, 8);
    file = header + payload;
  }
  scratch.Write("icons/" + entry.file, file);

  const std::optional<ArgbImage> icon =
      tapcel::shell::LoadCachedIcon(entry.folder, entry.source, kSize);
  if (icon) {
    Check(headed && payload.size() == kSize * kSize * 4);
    Check(icon->width == kSize && icon->height == kSize);
    Check(std::memcmp(icon->pixels.data(), payload.data(), payload.size()) == 0);
  }
  // Another size is another entry, which is not there.
  Check(!tapcel::shell::LoadCachedIcon(entry.folder, entry.source, kSize + 1));
  return 0;
}
