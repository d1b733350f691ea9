// Icon image files turned into square ARGB pixels of the size the shell hands out: PNG through
// libpng, XPM by our own reader, SVG through librsvg (loaded only when an SVG is first drawn,
// so programs that never meet one do not pay for it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tapcel::shell {

// The largest image side an icon file may have, and the largest size one is drawn at: themes
// install icons up to this, and a file that claims more (a small file can claim any size) is
// refused before its pixels are made, as a file that is not there.
inline constexpr int kMaxIconSide = 1024;
// The largest icon files read, each of which reads as missing past its bound.
// A 1024-square PNG stored without compression is 4 MiB.
inline constexpr std::size_t kMaxPngBytes = 8 << 20;
// Room for the largest XPM the side bound allows, at four characters a pixel.
inline constexpr std::size_t kMaxXpmBytes = 8 << 20;
// SVG icons with embedded bitmaps reach a few megabytes.
inline constexpr std::size_t kMaxSvgBytes = 8 << 20;

struct ArgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // straight 0xAARRGGBB, rows top to bottom
};

// The image of the file, scaled to fit size x size with its aspect kept and centred on a
// transparent square. nullopt when the file cannot be read as an image.
std::optional<ArgbImage> LoadIconImage(const std::string& path, int size);

// The pieces, for tests.
std::optional<ArgbImage> ReadPng(const std::string& path);
std::optional<ArgbImage> ParseXpm(std::string_view text);
std::optional<ArgbImage> RenderSvg(const std::string& path, int size);
// Area-weighted resampling with premultiplied alpha, up or down.
ArgbImage ScaleImage(const ArgbImage& image, int width, int height);
ArgbImage FitInSquare(const ArgbImage& image, int size);

}  // namespace tapcel::shell
