// Resource icons: PNG images in several sizes; the one nearest the size asked for.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

// A PNG's size from its header (IHDR is the first chunk), without decoding the image: the
// icon of the right size is picked before any is decoded, and that one is decoded only when its
// pixels are first used.
bool PngSize(const std::vector<std::uint8_t>& png, int* width, int* height) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()) ||
      std::memcmp(png.data() + 12, "IHDR", 4) != 0) {
    return false;
  }
  auto word = [&png](std::size_t at) {
    return static_cast<std::uint32_t>(png[at]) << 24 |
           static_cast<std::uint32_t>(png[at + 1]) << 16 |
           static_cast<std::uint32_t>(png[at + 2]) << 8 | png[at + 3];
  };
  const std::uint32_t w = word(16);
  const std::uint32_t h = word(20);
  if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(INT_MAX) ||
      h > static_cast<std::uint32_t>(INT_MAX)) {
    return false;
  }
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

// Whether the PNG's chunks run whole from its header to its end chunk, with image data between:
// a file cut short or one with a damaged length is passed over without decoding it.
bool PngChunksWhole(const std::vector<std::uint8_t>& png) {
  std::size_t at = 8;
  bool imageData = false;
  while (png.size() - at >= 12) {
    const std::uint64_t length = static_cast<std::uint64_t>(png[at]) << 24 | png[at + 1] << 16 |
                                 png[at + 2] << 8 | png[at + 3];
    const std::uint8_t* type = png.data() + at + 4;
    if (length > png.size() - at - 12) {
      return false;
    }
    imageData = imageData || std::memcmp(type, "IDAT", 4) == 0;
    at += 12 + static_cast<std::size_t>(length);
    if (std::memcmp(type, "IEND", 4) == 0) {
      return imageData && at == png.size();
    }
  }
  return false;
}

struct SizedPng {
  const std::vector<std::uint8_t>* bytes;
  int width;
  int height;
};

// Exact size first, else the smallest larger one (scaled down looks better), else the largest;
// images that are not whole PNGs are left out.
std::optional<SizedPng> Nearest(const IconResource& icon, int wanted) {
  std::optional<SizedPng> best;
  int bestScore = INT_MAX;
  for (const auto& png : icon.pngImages) {
    int width = 0;
    int height = 0;
    if (PngSize(png, &width, &height) && PngChunksWhole(png)) {
      const int score = width >= wanted ? (width - wanted) : (100000 + wanted - width);
      if (score < bestScore) {
        bestScore = score;
        best = SizedPng{&png, width, height};
      }
    }
  }
  return best;
}

HICON LoadNamedIcon(HINSTANCE instance, const ResourceName& name, int size) {
  const ResourceTable* table = TableOf(instance);
  if (table == nullptr) {
    return nullptr;
  }
  for (const IconResource& icon : table->icons) {
    if (icon.name == name) {
      const std::optional<SizedPng> png = Nearest(icon, size);
      return png ? tapcel::gdi::CreateIconFromResourcePng(png->bytes->data(), png->bytes->size(),
                                                          png->width, png->height)
                 : nullptr;
    }
  }
  return nullptr;
}

std::u16string CacheKey(const ResourceName& name, int size) {
  std::u16string key = name.text.empty() ? u"#" : name.text;
  std::string numbers = std::to_string(name.id) + "/" + std::to_string(size);
  key.append(numbers.begin(), numbers.end());
  return key;
}

}  // namespace

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  return static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, 0, 0, LR_SHARED));
}

// Shared icons are cached per name and size for the life of the layer state; the device
// also hands out one shared handle for a loaded resource icon.
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int, UINT flags) {
  if (type != IMAGE_ICON || name == nullptr) {
    return nullptr;
  }
  int size = width > 0 ? width : LargeIconSize();
  ResourceName resourceName(name);
  if ((flags & LR_SHARED) == 0) {
    return LoadNamedIcon(instance, resourceName, size);
  }
  auto key = std::make_pair(static_cast<HMODULE>(instance), CacheKey(resourceName, size));
  auto& cache = State().iconCache;
  auto it = cache.find(key);
  int w = 0;
  int h = 0;
  if (it != cache.end() && tapcel::gdi::GetIconSize(it->second, &w, &h)) {
    return it->second;
  }
  HICON icon = LoadNamedIcon(instance, resourceName, size);
  if (icon != nullptr) {
    cache[key] = icon;
  }
  return icon;
}

// No pointer shapes: the backend shows the desktop's own cursor.
HCURSOR LoadCursorW(HINSTANCE, LPCWSTR) {
  return nullptr;
}
HCURSOR SetCursor(HCURSOR) {
  return nullptr;
}
