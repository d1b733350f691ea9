// Screenshots as 8-bit RGB PNG files, written with libpng.
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/backend/headless/headless.h"

namespace tapcel::headless {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// A libpng error in the calls below jumps back to the setjmp, which then returns nonzero, so every
// failure ends in the one cleanup branch. The file stays open either way: the caller closes it.
bool WriteRows(std::FILE* file, const Surface& pixels) {
  // Allocated before setjmp, so that an error's longjmp skips no destructor.
  std::vector<png_byte> row(static_cast<std::size_t>(pixels.width) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, pixels.width, pixels.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      std::uint32_t p = pixels.At(x, y);
      // The casts keep the low byte of each shift: 0x00123456 gives 0x12, 0x34, 0x56, and the top
      // byte of the pixel is dropped.
      row[x * 3] = static_cast<png_byte>(p >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool SavePng(const Surface& pixels, const std::string& path) {
  // Refused before fopen, so an empty picture neither creates a file nor truncates an existing
  // one.
  if (pixels.width <= 0 || pixels.height <= 0) {
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  bool written = WriteRows(file, pixels);
  // fclose comes first in the test so that it runs even after a failed write, and because a full
  // disk may show only when the last buffer is flushed.
  return std::fclose(file) == 0 && written;
}

}  // namespace tapcel::headless
