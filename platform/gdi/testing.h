// Helpers for tests that draw and then read pixels back: a memory DC with its own bitmap, and
// colour checks on a surface. Header-only; nothing here is linked into the programs.
#pragma once

#include <memory>

#include "platform/base/surface.h"
#include "platform/gdi/gdi.h"

namespace tapcel::gdi::testing {

// The COLORREF of a surface pixel, CLR_INVALID outside the surface.
inline COLORREF SurfaceColor(const Surface& surface, int x, int y) {
  return surface.Contains(x, y) ? ColorrefFromPixel(surface.At(x, y)) : CLR_INVALID;
}

// How many pixels of area (clipped to the surface) have exactly color.
inline int CountColor(const Surface& surface, RECT area, COLORREF color) {
  int count = 0;
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x) {
      count += surface.Contains(x, y) && SurfaceColor(surface, x, y) == color ? 1 : 0;
    }
  }
  return count;
}

inline bool AreaIs(const Surface& surface, RECT area, COLORREF color) {
  return CountColor(surface, area, color) == (area.right - area.left) * (area.bottom - area.top);
}

// A memory DC with a width x height bitmap of its own, filled with one colour; both are
// released when it goes.
class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255))
      : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(dc_, width, height)) {
    SelectObject(dc_, bitmap_);
    Fill(RECT{0, 0, width, height}, fill);
  }
  ~MemoryCanvas() {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  const Surface& pixels() const { return *BitmapSurface(bitmap_); }
  COLORREF At(int x, int y) const { return SurfaceColor(pixels(), x, y); }

  void Fill(RECT area, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc_, &area, brush);
    DeleteObject(brush);
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
};

}  // namespace tapcel::gdi::testing
