// Text conversion between the layer's UTF-16 and the UTF-8 that X properties and the input
// method use. Broken input never fails: a lone surrogate or a malformed byte sequence becomes
// U+FFFD, so a title or a typed character always arrives as something.
#pragma once

#include <cstdint>
#include <string>

#include "platform/crt/utf.h"

namespace tapcel::backend::x11 {

inline std::string Utf8FromUtf16(const std::u16string& text) {
  return crt::Utf8FromUtf16(text);
}
inline std::u16string Utf16FromUtf8(const std::string& text) {
  return crt::Utf16FromUtf8(text);
}
// Appends one code point as one or two UTF-16 units; invalid code points give U+FFFD.
void AppendUtf16(std::u16string& out, std::uint32_t codePoint);
// True when every unit is in Latin-1, the only text that an ICCCM STRING property may carry.
bool IsLatin1(const std::u16string& text);

}  // namespace tapcel::backend::x11
