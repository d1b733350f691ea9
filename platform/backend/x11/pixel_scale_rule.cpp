/*
 * Turns two user settings into a whole pixel scale. XftDpiOf walks the resource string line by
 * line and hands back a density or nothing. PixelScaleFor takes such a density as its second
 * choice, after a valid TAPCEL_SCALE.
 */
#include "platform/backend/x11/pixel_scale_rule.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/base/surface.h"

namespace tapcel::backend::x11 {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  // A carriage return is cut only at the end, where a CRLF line leaves one.
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::optional<double> PositiveNumber(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars accepts "2x" up to the x and also "nan", so the end and finiteness are both tested.
  if (error != std::errc() || stop != end || !std::isfinite(value) || value <= 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

// The last line that sets Xft.dpi wins, as the resource manager merges them.
std::optional<double> XftDpiOf(std::string_view resources) {
  std::optional<double> dpi;
  while (!resources.empty()) {
    const auto newline = resources.find('\n');
    const std::string_view line = resources.substr(0, newline);
    resources =
        newline == std::string_view::npos ? std::string_view() : resources.substr(newline + 1);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") {
      continue;
    }
    // An unusable later value clears an earlier good one: 96, then large, gives nothing.
    dpi = PositiveNumber(Trimmed(line.substr(colon + 1)));
  }
  return dpi;
}

int PixelScaleFor(const char* tapcelScale, std::optional<double> xftDpi) {
  if (tapcelScale != nullptr) {
    int chosen = 0;
    const char* end = tapcelScale + std::strlen(tapcelScale);
    const auto [stop, error] = std::from_chars(tapcelScale, end, chosen);
    if (error == std::errc() && stop == end && chosen >= 1 && chosen <= kMaxPixelScale) {
      return chosen;
    }
  }
  if (!xftDpi || *xftDpi < 144) {
    return 1;
  }
  const double multiple = std::floor(*xftDpi / 96 + 0.5);
  // Compared as a double first, because casting a huge quotient to int would be undefined.
  return multiple >= kMaxPixelScale ? kMaxPixelScale : static_cast<int>(multiple);
}

}  // namespace tapcel::backend::x11
