// Solid brushes, rectangle fills and single pixels.
#include "platform/gdi/canvas.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/sys_colors.h"

namespace tapcel::gdi {
namespace {

// The brush's colour, or nothing for a hollow or unknown brush. Like the platform, FillRect
// also takes a system colour index + 1 in place of a brush.
std::optional<COLORREF> BrushColor(HBRUSH brush) {
  HandleValue value = ValueOf(brush);
  if (value >= 1 && value <= 25) {
    return SysColor(static_cast<int>(value) - 1);
  }
  auto* object = Find<BrushObject>(brush);
  if (!object || object->hollow) {
    return std::nullopt;
  }
  return object->color;
}

}  // namespace

}  // namespace tapcel::gdi

using namespace tapcel::gdi;

HBRUSH CreateSolidBrush(COLORREF color) {
  return HandleOf<HBRUSH>(State().Add(BrushObject{color & 0xFFFFFF}));
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  auto canvas = CanvasOf(hdc);
  if (!canvas || !rect) {
    return 0;
  }
  auto color = BrushColor(brush);
  if (!color) {
    return ValueOf(brush) != 0 && State().Find<BrushObject>(ValueOf(brush)) ? 1 : 0;
  }
  canvas->Fill(canvas->ToSurface(*rect), tapcel::PixelFromColorref(*color));
  return 1;
}

namespace {

// The surface pixel of a logical point, or null when it lies outside the DC's clip.
std::uint32_t* PixelAt(HDC hdc, int x, int y) {
  auto canvas = CanvasOf(hdc);
  if (!canvas) {
    return nullptr;
  }
  const int sx = x + canvas->origin.x;
  const int sy = y + canvas->origin.y;
  const RECT& c = canvas->clip;
  if (sx < c.left || sy < c.top || sx >= c.right || sy >= c.bottom) {
    return nullptr;
  }
  return &canvas->surface->At(sx, sy);
}

}  // namespace

COLORREF GetPixel(HDC hdc, int x, int y) {
  const std::uint32_t* pixel = PixelAt(hdc, x, y);
  return pixel == nullptr ? CLR_INVALID : tapcel::ColorrefFromPixel(*pixel);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  std::uint32_t* pixel = PixelAt(hdc, x, y);
  if (pixel == nullptr) {
    return CLR_INVALID;
  }
  *pixel = tapcel::PixelFromColorref(color);
  return color & 0xFFFFFF;
}
