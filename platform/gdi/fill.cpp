// Solid brushes, rectangle fills and single pixels.
#include <optional>
#include <utility>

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

// The surface pixels of a logical point (a block of them on a high-resolution surface), or
// nothing when it lies outside the DC's clip.
std::optional<std::pair<Canvas, RECT>> PixelsAt(HDC hdc, int x, int y) {
  auto canvas = CanvasOf(hdc);
  if (!canvas) {
    return std::nullopt;
  }
  const RECT block = canvas->ToSurface(RECT{x, y, x + 1, y + 1});
  const RECT& c = canvas->clip;
  if (block.left < c.left || block.top < c.top || block.left >= c.right || block.top >= c.bottom) {
    return std::nullopt;
  }
  return std::make_pair(*canvas, block);
}

}  // namespace

// A device pixel drawn as a block reads as the block's top-left pixel.
COLORREF GetPixel(HDC hdc, int x, int y) {
  const auto at = PixelsAt(hdc, x, y);
  return !at ? CLR_INVALID
             : tapcel::ColorrefFromPixel(at->first.surface->At(at->second.left, at->second.top));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  auto at = PixelsAt(hdc, x, y);
  if (!at) {
    return CLR_INVALID;
  }
  at->first.Fill(at->second, tapcel::PixelFromColorref(color));
  return color & 0xFFFFFF;
}
