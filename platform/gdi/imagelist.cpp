// Image lists: a list of same-sized images, each the icon it was made from (shared, as neither
// changes) or a scaled or flattened copy of it.
#include <algorithm>
#include <climits>

#include "platform/gdi/argb_image.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"

namespace tapcel::gdi {
namespace {

// Without ILC_MASK or ILC_COLOR32 a list keeps no transparency: an image's transparent parts
// become the list's background colour, black while it is CLR_NONE.
ArgbImage Flatten(ArgbImage image, COLORREF backColor) {
  std::uint32_t under = backColor == CLR_NONE ? 0 : PixelFromColorref(backColor);
  for (auto& p : image.argb) {
    p = 0xFF000000u | BlendArgb(under, p);
  }
  return image;
}

bool KeepsTransparency(const ImageListObject& list) {
  return (list.flags & (ILC_MASK | ILC_COLOR32)) != 0;
}

}  // namespace
}  // namespace tapcel::gdi

using namespace tapcel::gdi;

// initial and grow are only allocation hints here: the list grows as needed, also with grow 0.
HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow) {
  (void)grow;
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
    return nullptr;
  }
  ImageListObject list{width, height, flags, CLR_NONE, {}};
  if (initial > 0 && initial < 1024) {
    list.images.reserve(static_cast<std::size_t>(initial));
  }
  return HandleOf<HIMAGELIST>(State().Add(std::move(list)));
}

int ImageList_ReplaceIcon(HIMAGELIST handle, int index, HICON icon) {
  auto* list = Find<ImageListObject>(handle);
  auto* source = Find<IconObject>(icon);
  if (!list || !source) {
    return -1;
  }
  int count = static_cast<int>(list->images.size());
  if (index < -1 || index >= count || (index == -1 && count == INT_MAX)) {
    return -1;
  }
  std::shared_ptr<const ArgbImage> image = IconImage(*source);
  // An icon made at a multiple of its size for a high-resolution screen keeps that resolution.
  const int density = PixelDensity(*image, source->width, source->height);
  const int width = std::min(list->width * density, kMaxImageSide);
  const int height = std::min(list->height * density, kMaxImageSide);
  if (image->width != width || image->height != height) {
    image = std::make_shared<const ArgbImage>(ScaleArgb(*image, width, height));
  }
  if (!KeepsTransparency(*list)) {
    image = std::make_shared<const ArgbImage>(Flatten(*image, list->backColor));
  }
  if (index == -1) {
    list->images.push_back(std::move(image));
    return count;
  }
  list->images[static_cast<std::size_t>(index)] = std::move(image);
  return index;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
  auto* list = Find<ImageListObject>(handle);
  if (!list) {
    return FALSE;
  }
  if (index == -1) {
    list->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(list->images.size())) {
    return FALSE;
  }
  list->images.erase(list->images.begin() + index);
  return TRUE;
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
  if (!Find<ImageListObject>(handle)) {
    return FALSE;
  }
  return State().Remove(ValueOf(handle)) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
  auto* list = Find<ImageListObject>(handle);
  return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height) {
  auto* list = Find<ImageListObject>(handle);
  if (!list || !width || !height) {
    return FALSE;
  }
  *width = list->width;
  *height = list->height;
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color) {
  auto* list = Find<ImageListObject>(handle);
  if (!list) {
    return CLR_NONE;
  }
  COLORREF previous = list->backColor;
  list->backColor = color == CLR_NONE ? CLR_NONE : (color & 0xFFFFFF);
  return previous;
}

// ILD_TRANSPARENT always lets the destination show around the image; ILD_NORMAL fills those
// parts with the list's background colour unless it is CLR_NONE, the default.
BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC hdc, int x, int y, UINT style) {
  auto* list = Find<ImageListObject>(handle);
  auto canvas = CanvasOf(hdc);
  if (!list || !canvas || index < 0 || index >= static_cast<int>(list->images.size())) {
    return FALSE;
  }
  const ArgbImage& image = *list->images[static_cast<std::size_t>(index)];
  std::uint32_t backing = tapcel::PixelFromColorref(list->backColor);
  bool fill = !(style & ILD_TRANSPARENT) && list->backColor != CLR_NONE;
  DrawArgb(*canvas, x, y, list->width, list->height, image, fill ? &backing : nullptr);
  return TRUE;
}
