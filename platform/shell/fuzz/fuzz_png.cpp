// Feeds arbitrary bytes to both of the layer's PNG readers, the drawing service's from memory
// (resource icons) and the shell's from a file (theme icons), and checks that they read the same
// image of a bounded size, which the shell then fits into an icon square.
#include "platform/base/fuzz/fuzz_support.h"
#include "platform/gdi/argb_image.h"
#include "platform/shell/icon_image.h"

namespace {

using tapcel::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tapcel::fuzz::MemoryFile file;
  const std::optional<tapcel::gdi::ArgbImage> decoded = tapcel::gdi::DecodePng(data, size);
  file.Fill(tapcel::fuzz::AsText(data, size));
  const std::optional<tapcel::shell::ArgbImage> read = tapcel::shell::ReadPng(file.path());
  Check(decoded.has_value() == read.has_value());
  if (!read) {
    return 0;
  }
  Check(decoded->width == read->width && decoded->height == read->height);
  Check(read->width <= tapcel::gdi::kMaxImageSide && read->height <= tapcel::gdi::kMaxImageSide);
  Check(read->pixels.size() == static_cast<std::size_t>(read->width) * read->height);
  Check(decoded->argb == read->pixels);
  const tapcel::shell::ArgbImage icon = tapcel::shell::FitInSquare(*read, 48);
  Check(icon.width == 48 && icon.height == 48 && icon.pixels.size() == 48u * 48u);
  return 0;
}
