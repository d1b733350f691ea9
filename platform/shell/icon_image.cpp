/*
 * Decodes icon files into straight ARGB words and resamples them to the requested square.
 * LoadIconImage picks a reader by the file's ending, and what it yields passes through
 * FitInSquare, which scales the longer side to the square and centres the result. In ScaleImage
 * each destination pixel averages the source area under it, summed in premultiplied form and
 * turned back to straight alpha at the end.
 */
#include "platform/shell/icon_image.h"

#include <png.h>

#include <algorithm>
#include <cmath>

#include "platform/base/bounded_file.h"

namespace tapcel::shell {
namespace {

bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct Premultiplied {
  double a = 0, r = 0, g = 0, b = 0;
};

// Weighting colour by alpha keeps the colour of transparent pixels out of the average: opaque red
// and fully transparent green in equal parts give red at half alpha, with no green.
void Accumulate(Premultiplied* sum, std::uint32_t pixel, double weight) {
  const double alpha = static_cast<double>(pixel >> 24) / 255.0 * weight;
  sum->a += alpha;
  sum->r += static_cast<double>((pixel >> 16) & 0xFF) * alpha;
  sum->g += static_cast<double>((pixel >> 8) & 0xFF) * alpha;
  sum->b += static_cast<double>(pixel & 0xFF) * alpha;
}

// Alpha is divided by the whole area but colour by the alpha sum, which undoes the
// premultiplication. One opaque red pixel in an area of two has a = 1 and r = 255, so alpha is
// 127.5, rounded to 128, and red stays 255.
std::uint32_t Resolve(const Premultiplied& sum, double area) {
  if (sum.a <= 0.0) {
    return 0;
  }
  auto channel = [](double v) {
    return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
  };
  return channel(sum.a / area * 255.0) << 24 | channel(sum.r / sum.a) << 16 |
         channel(sum.g / sum.a) << 8 | channel(sum.b / sum.a);
}

// The source span [begin, end) of one destination pixel along an axis. Upscaling widens the
// span to one source pixel so that the result blends neighbours instead of repeating blocks.
void SourceSpan(int dest, int destSize, int srcSize, double* begin, double* end) {
  const double ratio = static_cast<double>(srcSize) / destSize;
  double from = dest * ratio;
  double to = from + ratio;
  if (ratio < 1.0) {
    // From 2 pixels to 4 the ratio is 0.5: destination pixel 1 covers 0.5 to 1.0, its centre is
    // 0.75, and it reads 0.25 to 1.25. Pixel 0 would start at -0.25 and is clamped to 0.
    const double centre = (from + to) / 2.0;
    from = std::clamp(centre - 0.5, 0.0, srcSize - 1.0);
    to = from + 1.0;
  }
  *begin = from;
  *end = std::min(to, static_cast<double>(srcSize));
}

}  // namespace

std::optional<ArgbImage> ReadPng(const std::string& path) {
  std::string bytes;
  if (!base::ReadBoundedFile(path, kMaxPngBytes, &bytes)) {
    return std::nullopt;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
    return std::nullopt;
  }
  // The header's size is checked before the pixels are made: a small file can claim any.
  if (png.width == 0 || png.height == 0 || png.width > kMaxIconSide || png.height > kMaxIconSide) {
    // The begun read holds libpng state that a finished read would release, so leaving early must
    // free it.
    png_image_free(&png);
    return std::nullopt;
  }
  png.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  ArgbImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

ArgbImage ScaleImage(const ArgbImage& image, int width, int height) {
  ArgbImage out;
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  // Copying also keeps the colour bits of transparent pixels, which Resolve would turn to 0.
  if (image.width == width && image.height == height) {
    out.pixels = image.pixels;
    return out;
  }
  for (int y = 0; y < height; ++y) {
    double y0 = 0, y1 = 0;
    SourceSpan(y, height, image.height, &y0, &y1);
    for (int x = 0; x < width; ++x) {
      double x0 = 0, x1 = 0;
      SourceSpan(x, width, image.width, &x0, &x1);
      Premultiplied sum;
      // Source pixels only partly inside the span count by their overlap, so the weights add up to
      // the area given to Resolve.
      for (int sy = static_cast<int>(y0); sy < y1; ++sy) {
        const double wy = std::min(y1, sy + 1.0) - std::max(y0, static_cast<double>(sy));
        for (int sx = static_cast<int>(x0); sx < x1; ++sx) {
          const double wx = std::min(x1, sx + 1.0) - std::max(x0, static_cast<double>(sx));
          Accumulate(&sum, image.pixels[static_cast<std::size_t>(sy) * image.width + sx], wx * wy);
        }
      }
      out.pixels[static_cast<std::size_t>(y) * width + x] = Resolve(sum, (x1 - x0) * (y1 - y0));
    }
  }
  return out;
}

ArgbImage FitInSquare(const ArgbImage& image, int size) {
  if (image.width == size && image.height == size) {
    return image;
  }
  const int longer = std::max(image.width, image.height);
  // A 100 x 50 image at size 32 becomes 32 x 16, with 8 empty rows above and below. The minimum of
  // 1 keeps a 1024 x 1 image from vanishing.
  const int width = std::max(1, image.width * size / longer);
  const int height = std::max(1, image.height * size / longer);
  const ArgbImage scaled = ScaleImage(image, width, height);
  ArgbImage square;
  square.width = size;
  square.height = size;
  square.pixels.assign(static_cast<std::size_t>(size) * size, 0);
  const int left = (size - width) / 2;
  const int top = (size - height) / 2;
  for (int y = 0; y < height; ++y) {
    std::copy_n(scaled.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                square.pixels.begin() + static_cast<std::ptrdiff_t>(top + y) * size + left);
  }
  return square;
}

std::optional<ArgbImage> LoadIconImage(const std::string& path, int size) {
  if (size <= 0 || size > kMaxIconSide) {
    return std::nullopt;
  }
  std::optional<ArgbImage> image;
  // The endings are case-sensitive, and a path with none of them is tried as PNG.
  if (EndsWith(path, ".svg") || EndsWith(path, ".svgz")) {
    image = RenderSvg(path, size);
  } else if (EndsWith(path, ".xpm")) {
    std::string text;
    if (base::ReadBoundedFile(path, kMaxXpmBytes, &text)) {
      image = ParseXpm(text);
    }
  } else {
    image = ReadPng(path);
  }
  if (!image) {
    return std::nullopt;
  }
  return FitInSquare(*image, size);
}

}  // namespace tapcel::shell
