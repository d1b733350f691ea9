// UTF-16 (the layer's text) to UTF-8 (file names, argv) and back, in the shell's words; the
// conversion itself is the C runtime's. Unpaired surrogates and invalid bytes become U+FFFD,
// so any input converts.
#pragma once

#include <string>
#include <string_view>

#include "platform/crt/utf.h"

namespace tapcel::shell {

inline std::string ToUtf8(std::u16string_view text) {
  return crt::Utf8FromUtf16(text);
}
inline std::u16string ToUtf16(std::string_view text) {
  return crt::Utf16FromUtf8(text);
}
// A zero-terminated layer string; null gives an empty string.
inline std::string ToUtf8(const char16_t* text) {
  return text == nullptr ? std::string() : crt::Utf8FromUtf16(text);
}

}  // namespace tapcel::shell
