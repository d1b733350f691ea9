// Bitmaps: 32-bit off-screen pixels that a memory DC draws into.
#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"

namespace tapcel::gdi {
HBITMAP CreateBitmapFromSurface(const Surface& pixels) {
  if (pixels.width <= 0 || pixels.height <= 0) {
    return nullptr;
  }
  return HandleOf<HBITMAP>(State().Add(BitmapObject{std::make_shared<Surface>(pixels)}));
}

std::shared_ptr<const Surface> BitmapSurface(HBITMAP bitmap) {
  auto* object = Find<BitmapObject>(bitmap);
  return object ? object->pixels : nullptr;
}

}  // namespace tapcel::gdi

using namespace tapcel::gdi;

// Every bitmap is 32-bit colour. The platform gives a monochrome bitmap when the DC is a memory
// DC still holding its default bitmap; we choose colour, since the programs pass the paint DC.
// The pixels start black (the platform leaves them undefined).
// On a high-resolution screen it has the pixel density of the DC's surface, so that a copy to
// the window keeps the sharpness of the text and icons drawn into it.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  const DcObject* dc = Find<DcObject>(hdc);
  if (!dc || width < 0 || height < 0) {
    return nullptr;
  }
  if (width == 0 || height == 0) {
    width = height = 1;  // as on the platform, an empty size gives a 1 x 1 bitmap
  }
  // A size past the surfaces' bounds (far above any window) is refused, as the platform refuses
  // one it has no memory for.
  auto pixels =
      std::make_shared<tapcel::Surface>(tapcel::Surface::OfDevice(width, height, dc->pixelScale));
  if (pixels->width == 0) {
    return nullptr;
  }
  return HandleOf<HBITMAP>(State().Add(BitmapObject{std::move(pixels)}));
}
