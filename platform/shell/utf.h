// UTF-16 (the layer's text) to UTF-8 (file names, argv) and back. Unpaired surrogates and
// invalid bytes become U+FFFD, so any input converts.
#pragma once

#include <string>
#include <string_view>

namespace tapcel::shell {

std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);
// A zero-terminated layer string; null gives an empty string.
std::string ToUtf8(const char16_t* text);

}  // namespace tapcel::shell
