/*
 * Carries drawing from a device context to surface pixels: a canvas is built from the context's
 * target, origin and clip, rectangles are scaled into it, and fills and blends are cut to its
 * clip. The clip is held inside the surface when the canvas is built, and the pixel writes here
 * rely on that instead of checking the surface's size again.
 */
#include "platform/gdi/canvas.h"

#include <algorithm>
#include <climits>

#include "platform/gdi/object_table.h"

namespace tapcel::gdi {

// Rectangles that don't meet collapse to zero size rather than a negative one: left 10 with right
// 4 becomes 10 to 10.
RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.right < r.left) {
    r.right = r.left;
  }
  if (r.bottom < r.top) {
    r.bottom = r.top;
  }
  return r;
}

bool IsEmptyRect(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

// Works in 64 bits and clamps last, so a huge coordinate can't wrap round to the other side.
// Device 5 with origin 3 at scale 2 gives 16.
int ToSurfacePixels(long long device, long long origin, int scale) {
  const long long pixels = (device + origin) * scale;
  return static_cast<int>(std::clamp<long long>(pixels, INT_MIN, INT_MAX));
}

RECT Canvas::ToSurface(const RECT& logical) const {
  return RECT{ToSurfacePixels(logical.left, origin.x, scale),
              ToSurfacePixels(logical.top, origin.y, scale),
              ToSurfacePixels(logical.right, origin.x, scale),
              ToSurfacePixels(logical.bottom, origin.y, scale)};
}

RECT Canvas::Clipped(const RECT& logical) const {
  return IntersectRects(ToSurface(logical), clip);
}

void Canvas::Fill(const RECT& surfaceRect, std::uint32_t pixel) {
  RECT r = IntersectRects(surfaceRect, clip);
  for (LONG y = r.top; y < r.bottom; ++y) {
    std::uint32_t* row = &surface->At(0, y);
    std::fill(row + r.left, row + r.right, pixel);
  }
}

std::uint32_t MixPixels(std::uint32_t destination, std::uint32_t source, int coverage) {
  if (coverage >= 255) {
    return source & 0xFFFFFF;
  }
  if (coverage <= 0) {
    return destination;
  }
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int d = static_cast<int>((destination >> shift) & 0xFF);
    int s = static_cast<int>((source >> shift) & 0xFF);
    // The difference may be negative, hence signed ints. From 100 towards 200 at coverage 128 this
    // adds 12927 / 255 = 50, giving 150.
    int mixed = d + ((s - d) * coverage + 127) / 255;
    out |= static_cast<std::uint32_t>(mixed) << shift;
  }
  return out;
}

std::uint32_t BlendArgb(std::uint32_t destination, std::uint32_t argb) {
  return MixPixels(destination, argb, static_cast<int>(argb >> 24));
}

void Canvas::Blend(int x, int y, std::uint32_t pixel, int coverage) {
  if (x < clip.left || y < clip.top || x >= clip.right || y >= clip.bottom) {
    return;
  }
  std::uint32_t& d = surface->At(x, y);
  d = MixPixels(d, pixel, coverage);
}

// Storage that doesn't match width * height gives no canvas, since rows are found by that size.
std::optional<Canvas> CanvasOf(DcObject& dc) {
  if (!dc.target || dc.target->pixels.size() != static_cast<std::size_t>(dc.target->width) *
                                                    static_cast<std::size_t>(dc.target->height)) {
    return std::nullopt;
  }
  Canvas canvas;
  // A borrowed pointer: the canvas doesn't keep the surface alive.
  canvas.surface = dc.target.get();
  canvas.origin = dc.origin;
  canvas.scale = dc.target->scale;
  const int s = canvas.scale;
  RECT bounds{0, 0, dc.target->width, dc.target->height};
  // The context's clip is already relative to the surface, so it is scaled without the origin.
  const RECT clip{ToSurfacePixels(dc.clip.left, 0, s), ToSurfacePixels(dc.clip.top, 0, s),
                  ToSurfacePixels(dc.clip.right, 0, s), ToSurfacePixels(dc.clip.bottom, 0, s)};
  canvas.clip = dc.memory ? bounds : IntersectRects(clip, bounds);
  return canvas;
}

std::optional<Canvas> CanvasOf(HDC hdc) {
  DcObject* dc = Find<DcObject>(hdc);
  if (!dc) {
    return std::nullopt;
  }
  return CanvasOf(*dc);
}

}  // namespace tapcel::gdi
