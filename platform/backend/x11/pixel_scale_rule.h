// How many pixels each way the X backend shows a device pixel as: the programs were drawn for a
// screen of about 96 dots per inch, and on a denser one they would be too small to read.
#pragma once

#include <optional>
#include <string_view>

namespace tapcel::backend::x11 {

// The Xft.dpi value of an X resource string (the RESOURCE_MANAGER property, as
// XResourceManagerString gives it); nothing when it is missing or not a positive number.
std::optional<double> XftDpiOf(std::string_view resources);

// TAPCEL_SCALE when it is a whole number from 1 to kMaxPixelScale (1 turns scaling off); else,
// from Xft.dpi, 1 below 144 dots per inch and the nearest whole multiple of 96 from there (144
// and 192 give 2, 240 gives 3), at most kMaxPixelScale. Any other TAPCEL_SCALE is ignored.
int PixelScaleFor(const char* tapcelScale, std::optional<double> xftDpi);

}  // namespace tapcel::backend::x11
