// PNG through libpng's simplified interface: any colour type in, 8-bit RGB out.
#include <png.h>

#include <vector>

#include "platform/gdi/argb_image.h"
#include "platform/gdi/gdi.h"

namespace tapcel::gdi {
namespace {

// The largest side decoded, as for the shell's theme icons: the header is read before any
// memory is taken, and a few bytes that claim a 4096-pixel square would otherwise take 64 MiB
// before their data turns out to be missing.
constexpr png_uint_32 kMaxDecodedSide = 1024;

}  // namespace

std::optional<ArgbImage> DecodePng(const std::uint8_t* bytes, std::size_t size) {
  if (!bytes || size == 0) {
    return std::nullopt;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size)) {
    return std::nullopt;
  }
  if (image.width == 0 || image.height == 0 || image.width > kMaxDecodedSide ||
      image.height > kMaxDecodedSide) {
    png_image_free(&image);
    return std::nullopt;
  }
  // BGRA bytes are 0xAARRGGBB words on a little-endian host, the layer's pixel order.
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return ArgbImage{static_cast<int>(image.width), static_cast<int>(image.height),
                   std::move(pixels)};
}

HICON CreateIconFromPng(const std::uint8_t* bytes, std::size_t size) {
  std::optional<ArgbImage> image = DecodePng(bytes, size);
  return image ? AddIcon(std::move(*image)) : nullptr;
}

HICON CreateIconFromResourcePng(const std::uint8_t* bytes, std::size_t size, int width,
                                int height) {
  if (!bytes || size == 0 || width <= 0 || height <= 0 || width > kMaxImageSide ||
      height > kMaxImageSide) {
    return nullptr;
  }
  return HandleOf<HICON>(State().Add(IconObject{nullptr, width, height, bytes, size}));
}

bool WritePng(const Surface& surface, const std::string& path) {
  if (surface.width <= 0 || surface.height <= 0 ||
      surface.pixels.size() != static_cast<std::size_t>(surface.width) * surface.height) {
    return false;
  }
  std::vector<std::uint8_t> rgb;
  rgb.reserve(surface.pixels.size() * 3);
  for (std::uint32_t p : surface.pixels) {
    rgb.push_back(static_cast<std::uint8_t>(p >> 16));
    rgb.push_back(static_cast<std::uint8_t>(p >> 8));
    rgb.push_back(static_cast<std::uint8_t>(p));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.width);
  image.height = static_cast<png_uint_32>(surface.height);
  image.format = PNG_FORMAT_RGB;
  bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace tapcel::gdi
