// A 32-bit software surface: what the layer draws into and what a backend presents.
// Pixels are 0x00RRGGBB in host order (the X server's TrueColor layout on little-endian
// machines), rows top to bottom, stride equal to the width. Note that a COLORREF is 0x00BBGGRR.
// On a high-resolution screen a surface holds scale x scale pixels for each device pixel that
// the programs draw in: width and height count the pixels, DeviceWidth and DeviceHeight what a
// program sees.
#pragma once

#include <cstdint>
#include <vector>

namespace tapcel {

// The largest number of pixels a device pixel is drawn as, each way.
inline constexpr int kMaxPixelScale = 8;
// The most pixels a surface made for device pixels holds, and the longest side (X's): far above
// any screen, and a wild size asked for by a program cannot take all memory.
inline constexpr long long kMaxSurfacePixels = 64LL * 1024 * 1024;
inline constexpr long long kMaxSurfaceSide = 32767;

struct Surface {
  int width = 0;  // pixels
  int height = 0;
  int scale = 1;  // pixels per device pixel, each way
  std::vector<std::uint32_t> pixels;

  Surface() = default;
  Surface(int w, int h, std::uint32_t fill = 0)
      : width(w > 0 ? w : 0),
        height(h > 0 ? h : 0),
        pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

  // A surface of deviceWidth x deviceHeight device pixels, each drawn as scale x scale pixels;
  // one with no pixels when that would be more than kMaxSurfacePixels or a side longer than
  // kMaxSurfaceSide (what it shows is then nothing).
  static Surface OfDevice(int deviceWidth, int deviceHeight, int scale, std::uint32_t fill = 0) {
    const int s = scale < 1 ? 1 : (scale > kMaxPixelScale ? kMaxPixelScale : scale);
    const long long width = deviceWidth > 0 ? static_cast<long long>(deviceWidth) * s : 0;
    const long long height = deviceHeight > 0 ? static_cast<long long>(deviceHeight) * s : 0;
    const bool fits = width <= kMaxSurfaceSide && height <= kMaxSurfaceSide &&
                      width * height <= kMaxSurfacePixels;
    Surface surface(fits ? static_cast<int>(width) : 0, fits ? static_cast<int>(height) : 0, fill);
    surface.scale = s;
    return surface;
  }

  int DeviceWidth() const { return width / scale; }
  int DeviceHeight() const { return height / scale; }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline std::uint32_t PixelFromColorref(std::uint32_t colorref) {
  return ((colorref & 0xff) << 16) | (colorref & 0xff00) | ((colorref >> 16) & 0xff);
}
inline std::uint32_t ColorrefFromPixel(std::uint32_t pixel) {
  return ((pixel & 0xff) << 16) | (pixel & 0xff00) | ((pixel >> 16) & 0xff);
}

}  // namespace tapcel
