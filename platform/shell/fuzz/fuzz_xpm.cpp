// Feeds arbitrary bytes to the XPM reader and fits what it reads into an icon square: an image
// has the size its header claims within the reader's bound and one pixel for each place.
#include "platform/base/fuzz/fuzz_support.h"
#include "platform/shell/icon_image.h"

namespace {

using tapcel::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<tapcel::shell::ArgbImage> image =
      tapcel::shell::ParseXpm(tapcel::fuzz::AsText(data, size));
  if (!image) {
    return 0;
  }
  Check(image->width >= 1 && image->width <= 1024 && image->height >= 1 && image->height <= 1024);
  Check(image->pixels.size() == static_cast<std::size_t>(image->width) * image->height);
  const tapcel::shell::ArgbImage icon = tapcel::shell::FitInSquare(*image, 32);
  Check(icon.width == 32 && icon.height == 32 && icon.pixels.size() == 32u * 32u);
  return 0;
}
