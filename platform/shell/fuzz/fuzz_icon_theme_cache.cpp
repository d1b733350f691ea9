// Feeds arbitrary bytes to the reader of GTK's icon-theme.cache, as the cache of a theme folder,
// and looks up the names and subfolders of a small theme in it: nothing is read outside the
// file, a chain of any length ends, and an answer is one of the image kinds.
#include <string>

#include "platform/base/fuzz/fuzz_support.h"
#include "platform/shell/icon_theme_cache.h"

namespace {

using tapcel::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tapcel::fuzz::ScratchFolder folder;
  folder.Write("theme/icon-theme.cache", tapcel::fuzz::AsText(data, size));
  const std::unique_ptr<tapcel::shell::ThemeCache> cache =
      tapcel::shell::ThemeCache::Open(folder.Path("theme"));
  if (!cache) {
    return 0;
  }
  for (const char* name : {"folder", "text-x-generic", "a", ""}) {
    for (const char* subfolder : {"48x48/apps", "scalable/apps", "16x16/mimetypes", ""}) {
      const std::string kind = cache->Extension(name, subfolder);
      Check(kind.empty() || kind == "png" || kind == "svg" || kind == "xpm");
    }
  }
  return 0;
}
