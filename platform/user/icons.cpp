// Resource icons: PNG images in several sizes; the one nearest the size asked for.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

// A PNG's width from its header (IHDR is the first chunk), without decoding the image: the
// icon of the right size is picked before any is decoded, and only that one is.
bool PngWidth(const std::vector<std::uint8_t>& png, int* width) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()) ||
      std::memcmp(png.data() + 12, "IHDR", 4) != 0) {
    return false;
  }
  const std::uint32_t value = static_cast<std::uint32_t>(png[16]) << 24 |
                              static_cast<std::uint32_t>(png[17]) << 16 |
                              static_cast<std::uint32_t>(png[18]) << 8 | png[19];
  if (value == 0 || value > static_cast<std::uint32_t>(INT_MAX)) {
    return false;
  }
  *width = static_cast<int>(value);
  return true;
}

// Exact size first, else the smallest larger one (scaled down looks better), else the largest;
// the images in that order, so that one whose data does not decode gives way to the next.
std::vector<const std::vector<std::uint8_t>*> ByNearness(const IconResource& icon, int wanted) {
  std::vector<std::pair<int, const std::vector<std::uint8_t>*>> scored;
  for (const auto& png : icon.pngImages) {
    int width = 0;
    if (PngWidth(png, &width)) {
      scored.emplace_back(width >= wanted ? (width - wanted) : (100000 + wanted - width), &png);
    }
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const std::vector<std::uint8_t>*> order;
  for (const auto& [score, png] : scored) {
    order.push_back(png);
  }
  return order;
}

HICON LoadNamedIcon(HINSTANCE instance, const ResourceName& name, int size) {
  const ResourceTable* table = TableOf(instance);
  if (table == nullptr) {
    return nullptr;
  }
  for (const IconResource& icon : table->icons) {
    if (icon.name == name) {
      for (const std::vector<std::uint8_t>* png : ByNearness(icon, size)) {
        if (HICON loaded = tapcel::gdi::CreateIconFromPng(png->data(), png->size())) {
          return loaded;
        }
      }
      return nullptr;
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
