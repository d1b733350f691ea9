/*
 * Turns code points into UTF-16 units, replacing invalid ones, and tests text for the Latin-1
 * range.
 */
#include "platform/backend/x11/utf.h"

namespace tapcel::backend::x11 {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

bool IsSurrogate(std::uint32_t cp) {
  return cp >= 0xD800 && cp <= 0xDFFF;
}

}  // namespace

void AppendUtf16(std::u16string& out, std::uint32_t cp) {
  if (cp > 0x10FFFF || IsSurrogate(cp)) {
    cp = kReplacement;
  }
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
    return;
  }
  // U+1F600 leaves 0xF600: its high bits 0x3D give 0xD83D and its low ten bits 0x200 give 0xDE00.
  cp -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (cp >> 10));
  out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
}

bool IsLatin1(const std::u16string& text) {
  for (char16_t unit : text) {
    if (unit > 0xFF) {
      return false;
    }
  }
  return true;
}

}  // namespace tapcel::backend::x11
