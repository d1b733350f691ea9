// Icons: straight-alpha ARGB images, from pixels, from colour and mask bitmaps, or from PNG
// (png_io.cpp). Drawing blends by alpha; a mask becomes an alpha of 0 or 255.
#include "platform/gdi/argb_image.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"

namespace tapcel::gdi {
namespace {

bool ValidSize(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// The colour bitmap's pixels, transparent where the mask is set (non-black).
ArgbImage ImageFromBitmaps(const Surface& color, const Surface* mask) {
  ArgbImage image{color.width, color.height, {}};
  image.argb.reserve(color.pixels.size());
  for (int y = 0; y < color.height; ++y) {
    for (int x = 0; x < color.width; ++x) {
      bool transparent = mask && mask->Contains(x, y) && (mask->At(x, y) & 0xFFFFFF) != 0;
      image.argb.push_back(transparent ? 0u : (0xFF000000u | color.At(x, y)));
    }
  }
  return image;
}

}  // namespace

HICON AddIcon(ArgbImage image) {
  return AddSharedIcon(std::make_shared<const ArgbImage>(std::move(image)));
}

HICON AddSharedIcon(std::shared_ptr<const ArgbImage> image, int width, int height) {
  if (!image || !ValidSize(image->width, image->height)) {
    return nullptr;
  }
  width = width > 0 ? width : image->width;
  height = height > 0 ? height : image->height;
  if (!ValidSize(width, height)) {
    return nullptr;
  }
  return HandleOf<HICON>(State().Add(IconObject{std::move(image), width, height, nullptr, 0}));
}

const std::shared_ptr<const ArgbImage>& IconImage(IconObject& icon) {
  if (!icon.image) {
    std::optional<ArgbImage> decoded = DecodePng(icon.png, icon.pngSize);
    // Bytes whose header read but whose data does not decode show as a transparent square.
    if (!decoded || decoded->width != icon.width || decoded->height != icon.height) {
      decoded = ArgbImage{
          icon.width, icon.height,
          std::vector<std::uint32_t>(static_cast<std::size_t>(icon.width) * icon.height, 0u)};
    }
    icon.image = std::make_shared<const ArgbImage>(std::move(*decoded));
  }
  return icon.image;
}

std::shared_ptr<const ArgbImage> MakeIconImage(int width, int height,
                                               std::vector<std::uint32_t> argb) {
  if (!ValidSize(width, height) || argb.size() != static_cast<std::size_t>(width) * height) {
    return nullptr;
  }
  // Decoded files carry their alpha: one that is zero everywhere is a clear image, not none.
  return std::make_shared<const ArgbImage>(ArgbImage{width, height, std::move(argb)});
}

HICON CreateIconSharing(std::shared_ptr<const ArgbImage> image, int width, int height) {
  return AddSharedIcon(std::move(image), width, height);
}

HICON CreateIconFromArgb(int width, int height, const std::uint32_t* argb) {
  if (!argb || !ValidSize(width, height)) {
    return nullptr;
  }
  return AddIcon(MakeArgbImage(width, height, argb));
}

bool GetIconSize(HICON icon, int* width, int* height) {
  auto* object = Find<IconObject>(icon);
  if (!object) {
    return false;
  }
  if (width) {
    *width = object->width;
  }
  if (height) {
    *height = object->height;
  }
  return true;
}

bool GetIconArgb(HICON icon, int* width, int* height, std::vector<std::uint32_t>* argb) {
  auto* object = Find<IconObject>(icon);
  if (!object) {
    return false;
  }
  const ArgbImage& image = *IconImage(*object);
  if (width) {
    *width = image.width;
  }
  if (height) {
    *height = image.height;
  }
  if (argb) {
    *argb = image.argb;
  }
  return true;
}

}  // namespace tapcel::gdi

using namespace tapcel::gdi;

// A colour bitmap is required (the platform's monochrome-only icons are not offered); without a
// mask the icon is opaque. The icon keeps copies: the caller still owns both bitmaps.
HICON CreateIconIndirect(ICONINFO* info) {
  if (!info) {
    return nullptr;
  }
  auto* color = Find<BitmapObject>(info->hbmColor);
  auto* mask = Find<BitmapObject>(info->hbmMask);
  if (!color || (info->hbmMask && !mask) ||
      !ValidSize(color->pixels->width, color->pixels->height)) {
    return nullptr;
  }
  const tapcel::Surface& pixels = *color->pixels;
  return AddSharedIcon(std::make_shared<const ArgbImage>(
                           ImageFromBitmaps(pixels, mask ? mask->pixels.get() : nullptr)),
                       pixels.DeviceWidth(), pixels.DeviceHeight());
}

BOOL DestroyIcon(HICON icon) {
  if (!Find<IconObject>(icon)) {
    return FALSE;
  }
  return State().Remove(ValueOf(icon)) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  auto* object = Find<IconObject>(icon);
  auto canvas = CanvasOf(hdc);
  if (!object || !canvas) {
    return FALSE;
  }
  DrawArgb(*canvas, x, y, object->width, object->height, *IconImage(*object));
  return TRUE;
}
