// Device pixels and the screen's pixels of a backend that shows each device pixel as a block of
// scale x scale pixels: what crosses the backend's interface is in device pixels, what the
// backend gives its display is in pixels.
#pragma once

#include <algorithm>
#include <climits>

#include "platform/backend/backend.h"

namespace tapcel::backend {

// A device position or size in pixels; a wild value from a program stays an int.
inline int ToPixels(int device, int scale) {
  const long long pixels = static_cast<long long>(device) * scale;
  return static_cast<int>(std::clamp<long long>(pixels, INT_MIN, INT_MAX));
}

inline Rect ToPixels(const Rect& device, int scale) {
  return Rect{ToPixels(device.x, scale), ToPixels(device.y, scale), ToPixels(device.width, scale),
              ToPixels(device.height, scale)};
}

// The device pixel that holds a pixel (rounding toward minus infinity, for positions left of or
// above a window, as a grab gives them).
inline int ToDevice(int pixel, int scale) {
  return pixel >= 0 ? pixel / scale : -((-static_cast<long long>(pixel) + scale - 1) / scale);
}

// The device pixels that cover a rectangle of pixels (an exposed area).
inline Rect CoveringDevice(const Rect& pixels, int scale) {
  const int left = ToDevice(pixels.x, scale);
  const int top = ToDevice(pixels.y, scale);
  const long long right = (static_cast<long long>(pixels.x) + pixels.width + scale - 1) / scale;
  const long long bottom = (static_cast<long long>(pixels.y) + pixels.height + scale - 1) / scale;
  return Rect{left, top, static_cast<int>(std::max<long long>(right - left, 0)),
              static_cast<int>(std::max<long long>(bottom - top, 0))};
}

}  // namespace tapcel::backend
