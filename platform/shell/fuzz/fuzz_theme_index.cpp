// Feeds arbitrary bytes to the icon theme index reader (and so to the key file form it shares
// with desktop entries and GTK's settings) and applies the size rules to every directory it
// gives: a directory that matches a size is at distance 0 from it, and no rule overflows.
#include "platform/base/fuzz/fuzz_support.h"
#include "platform/shell/icon_theme.h"

namespace {

using tapcel::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tapcel::shell::ThemeIndex index =
      tapcel::shell::ParseThemeIndex(tapcel::fuzz::AsText(data, size));
  for (const std::string& parent : index.inherits) {
    Check(!parent.empty());
  }
  for (const tapcel::shell::ThemeDirectory& dir : index.directories) {
    Check(dir.size > 0 && dir.scale >= 1);
    for (const int scale : {1, 2}) {
      for (const int iconSize : {1, 16, 48, 256, 4096}) {
        const bool matches = tapcel::shell::DirectoryMatchesSize(dir, iconSize, scale);
        const int distance = tapcel::shell::DirectorySizeDistance(dir, iconSize, scale);
        Check(!matches || distance == 0);
      }
    }
  }
  return 0;
}
