// Where a device context's drawing lands: its surface, the device pixel of logical (0,0) and
// the clip in surface pixels. Every drawing call goes through a Canvas, so clipping to the
// surface and to the device context happens in one place. A surface of scale N holds N x N
// pixels for each device pixel: fills and lines cover whole blocks, while text and icons are
// drawn at N times their resolution.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/surface.h"
#include "platform/base/wintypes.h"

namespace tapcel::gdi {

struct DcObject;

// Device pixel position (plus origin) in surface pixels; a wild position from a program stays
// an int.
int ToSurfacePixels(long long device, long long origin, int scale);
// a + b, held to the int range (the far edge of a wild rectangle).
inline int SaturatedSum(long long a, long long b) {
  return ToSurfacePixels(a, b, 1);
}

struct Canvas {
  Surface* surface = nullptr;
  POINT origin{0, 0};     // device pixels
  RECT clip{0, 0, 0, 0};  // surface pixels, inside the surface
  int scale = 1;          // surface pixels per device pixel, each way

  // A logical rectangle (device pixels) in surface pixels, not yet clipped.
  RECT ToSurface(const RECT& logical) const;
  // A logical rectangle in surface pixels, clipped to the canvas.
  RECT Clipped(const RECT& logical) const;

  void Fill(const RECT& surfaceRect, std::uint32_t pixel);
  // Blends pixel over the destination with coverage 0..255 (surface coordinates, clipped).
  void Blend(int x, int y, std::uint32_t pixel, int coverage);
};

std::optional<Canvas> CanvasOf(DcObject& dc);
std::optional<Canvas> CanvasOf(HDC hdc);

RECT IntersectRects(const RECT& a, const RECT& b);
bool IsEmptyRect(const RECT& r);

// Blends straight-alpha 0xAARRGGBB over a 0x00RRGGBB pixel.
std::uint32_t BlendArgb(std::uint32_t destination, std::uint32_t argb);
std::uint32_t MixPixels(std::uint32_t destination, std::uint32_t source, int coverage);

}  // namespace tapcel::gdi
