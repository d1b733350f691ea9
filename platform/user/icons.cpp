// Resource icons: PNG images in several sizes; the one nearest the size asked for.
#include <climits>
#include <cstdlib>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

struct Candidate {
  const std::vector<std::uint8_t>* png = nullptr;
  int size = 0;
};

// Exact size first, else the smallest larger one (scaled down looks better), else the largest.
const std::vector<std::uint8_t>* Nearest(const IconResource& icon, int wanted) {
  Candidate best;
  int bestScore = INT_MAX;
  for (const auto& png : icon.pngImages) {
    HICON probe = tapcel::gdi::CreateIconFromPng(png.data(), png.size());
    int width = 0;
    int height = 0;
    if (probe == nullptr || !tapcel::gdi::GetIconSize(probe, &width, &height)) {
      continue;
    }
    DestroyIcon(probe);
    int score = width >= wanted ? (width - wanted) : (100000 + wanted - width);
    if (score < bestScore) {
      bestScore = score;
      best = Candidate{&png, width};
    }
  }
  return best.png;
}

HICON LoadNamedIcon(HINSTANCE instance, const ResourceName& name, int size) {
  const ResourceTable* table = TableOf(instance);
  if (table == nullptr) {
    return nullptr;
  }
  for (const IconResource& icon : table->icons) {
    if (icon.name == name) {
      const std::vector<std::uint8_t>* png = Nearest(icon, size);
      return png == nullptr ? nullptr : tapcel::gdi::CreateIconFromPng(png->data(), png->size());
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
