// A 32-bit software surface: what the layer draws into and what a backend presents.
// Pixels are 0x00RRGGBB in host order (the X server's TrueColor layout on little-endian
// machines), rows top to bottom, stride equal to the width. Note that a COLORREF is 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <vector>

namespace tapcel {

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Surface() = default;
  Surface(int w, int h, std::uint32_t fill = 0)
      : width(w > 0 ? w : 0),
        height(h > 0 ? h : 0),
        pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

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
