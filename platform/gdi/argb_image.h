// Straight-alpha ARGB images as icons and image lists hold them: making, scaling, drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/gdi/canvas.h"
#include "platform/gdi/object_table.h"

namespace tapcel::gdi {

// An image from width x height pixels; an alpha channel that is zero everywhere is taken as no
// alpha channel at all (the pixels are opaque), as the platform reads 32-bit icon images.
ArgbImage MakeArgbImage(int width, int height, const std::uint32_t* argb);
// The same rule over pixels taken over (width x height of them).
ArgbImage MakeArgbImage(int width, int height, std::vector<std::uint32_t> argb);

// Resamples to width x height: each target pixel averages the source pixels it covers
// (weighted by alpha), which keeps edges clean when a large icon shrinks.
ArgbImage ScaleArgb(const ArgbImage& image, int width, int height);

// Blends the image over width x height device pixels with their top left at logical (x, y).
// An image with as many pixels as the canvas gives that area is copied pixel for pixel (an
// icon made at the screen's resolution); any other is sampled by nearest neighbour. With
// backing set (0x00RRGGBB) the transparent parts show that colour instead of the destination.
void DrawArgb(Canvas& canvas, int x, int y, int width, int height, const ArgbImage& image,
              const std::uint32_t* backing = nullptr);

// How many image pixels an icon of width x height device pixels has per device pixel: a whole
// number, 1 when the image is not an exact multiple of that size.
int PixelDensity(const ArgbImage& image, int width, int height);

// A new icon that owns image (icon.cpp).
HICON AddIcon(ArgbImage image);
// A new icon showing image, which others may hold too, as an icon of width x height device
// pixels (0: the image's size); null for no image or a size out of range.
HICON AddSharedIcon(std::shared_ptr<const ArgbImage> image, int width = 0, int height = 0);
// The icon's pixels, decoding a deferred PNG first (icon.cpp).
const std::shared_ptr<const ArgbImage>& IconImage(IconObject& icon);
// The pixels of PNG bytes; nullopt for bytes that are not a PNG of a size an icon may have
// (png_io.cpp).
std::optional<ArgbImage> DecodePng(const std::uint8_t* bytes, std::size_t size);

// Sizes an icon or image may have.
constexpr int kMaxImageSide = 4096;

}  // namespace tapcel::gdi
