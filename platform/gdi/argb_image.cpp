/*
 * Turns raw pixels into straight-alpha images, resizes them by area averaging and paints them onto
 * a canvas. Scaling gives each target pixel a box of source pixels and leaves the weighting to one
 * averaging helper. Drawing maps the target rectangle to surface pixels and clips it once, then
 * hands whole rows to a blend helper that does no bounds checks of its own, so the clipping has to
 * come first.
 */
#include "platform/gdi/argb_image.h"

#include <algorithm>
#include <vector>

namespace tapcel::gdi {

// The caller must supply width * height readable pixels; they are copied, so its buffer may go
// away afterwards.
ArgbImage MakeArgbImage(int width, int height, const std::uint32_t* argb) {
  std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  return MakeArgbImage(width, height, std::vector<std::uint32_t>(argb, argb + count));
}

ArgbImage MakeArgbImage(int width, int height, std::vector<std::uint32_t> argb) {
  ArgbImage image{width, height, std::move(argb)};
  bool anyAlpha = std::any_of(image.argb.begin(), image.argb.end(),
                              [](std::uint32_t p) { return (p >> 24) != 0; });
  // One pixel with non-zero alpha is enough to keep the channel as given. Without one, 0x00FF0000
  // becomes 0xFFFF0000.
  if (!anyAlpha) {
    for (auto& p : image.argb) {
      p |= 0xFF000000u;
    }
  }
  return image;
}

namespace {

// Weighting by alpha keeps the hidden colour of clear pixels out of the result: opaque red
// 0xFFFF0000 beside clear 0x0000FF00 gives 0x80FF0000, half-transparent but still pure red.
std::uint32_t AveragePixels(const ArgbImage& image, int x0, int x1, int y0, int y1) {
  std::uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      std::uint32_t p = image.argb[static_cast<std::size_t>(y) * image.width + x];
      std::uint64_t alpha = p >> 24;
      a += alpha;
      r += ((p >> 16) & 0xFF) * alpha;
      g += ((p >> 8) & 0xFF) * alpha;
      b += (p & 0xFF) * alpha;
      ++n;
    }
  }
  // Covers an empty box too, so neither division below can be by zero.
  if (a == 0) {
    return 0;
  }
  auto channel = [a](std::uint64_t sum) { return static_cast<std::uint32_t>((sum + a / 2) / a); };
  auto alphaOut = static_cast<std::uint32_t>((a + n / 2) / n);
  return (alphaOut << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

}  // namespace

ArgbImage ScaleArgb(const ArgbImage& image, int width, int height) {
  if (image.width == width && image.height == height) {
    return image;
  }
  ArgbImage out{width, height,
                std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0)};
  if (image.width <= 0 || image.height <= 0) {
    return out;
  }
  for (int y = 0; y < height; ++y) {
    // Shrinking 5 rows to 2 gives the boxes 0..2 and 2..5, with no gap or overlap. When enlarging,
    // the max below keeps a box from being empty.
    int y0 = static_cast<int>(static_cast<long long>(y) * image.height / height);
    int y1 =
        std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * image.height / height));
    for (int x = 0; x < width; ++x) {
      int x0 = static_cast<int>(static_cast<long long>(x) * image.width / width);
      int x1 =
          std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * image.width / width));
      out.argb[static_cast<std::size_t>(y) * width + x] = AveragePixels(image, x0, x1, y0, y1);
    }
  }
  return out;
}

int PixelDensity(const ArgbImage& image, int width, int height) {
  if (width <= 0 || height <= 0 || image.width % width != 0 || image.height % height != 0) {
    return 1;
  }
  // A 64 x 64 image at 32 x 32 gives 2; 64 x 32 gives 1, as the two ratios differ.
  const int density = image.width / width;
  return density >= 1 && image.height / height == density ? density : 1;
}

namespace {

void BlendRow(const std::uint32_t* row, std::uint32_t* out, LONG count,
              const std::uint32_t* backing) {
  // Through pointers; icons are mostly opaque or clear pixels, which need no mixing.
  for (; count > 0; --count, ++row, ++out) {
    const std::uint32_t p = *row;
    const std::uint32_t alpha = p >> 24;
    // Surface pixels carry no alpha, so the top byte is dropped. A clear pixel without backing
    // leaves the destination untouched.
    if (alpha == 0xFF) {
      *out = p & 0xFFFFFF;
    } else if (alpha != 0 || backing) {
      *out = BlendArgb(backing ? *backing : *out, p);
    }
  }
}

}  // namespace

void DrawArgb(Canvas& canvas, int x, int y, int width, int height, const ArgbImage& image,
              const std::uint32_t* backing) {
  const RECT place = canvas.ToSurface(RECT{x, y, SaturatedSum(x, width), SaturatedSum(y, height)});
  const RECT area = IntersectRects(place, canvas.clip);
  if (area.left >= area.right || area.top >= area.bottom || image.width <= 0 || image.height <= 0) {
    return;
  }
  const long long placeWidth = place.right - place.left;
  const long long placeHeight = place.bottom - place.top;
  if (placeWidth == image.width && placeHeight == image.height) {
    for (LONG sy = area.top; sy < area.bottom; ++sy) {
      // A row clipped on the left starts that many pixels into the image: placed at -3 and clipped
      // at 0, it starts at column 3.
      const std::uint32_t* row =
          &image.argb[static_cast<std::size_t>(sy - place.top) * image.width +
                      (area.left - place.left)];
      BlendRow(row, &canvas.surface->At(area.left, sy), area.right - area.left, backing);
    }
    return;
  }
  std::vector<std::uint32_t> sampled(static_cast<std::size_t>(area.right - area.left));
  for (LONG sy = area.top; sy < area.bottom; ++sy) {
    // Measured from the unclipped place, so a partial repaint picks the same source pixels as a
    // full one.
    const long long iy = (sy - place.top) * image.height / placeHeight;
    const std::uint32_t* row = &image.argb[static_cast<std::size_t>(iy) * image.width];
    for (LONG sx = area.left; sx < area.right; ++sx) {
      sampled[static_cast<std::size_t>(sx - area.left)] =
          row[(sx - place.left) * image.width / placeWidth];
    }
    BlendRow(sampled.data(), &canvas.surface->At(area.left, sy), area.right - area.left, backing);
  }
}

}  // namespace tapcel::gdi
