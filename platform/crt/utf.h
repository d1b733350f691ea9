// UTF-8 and UTF-16 conversion, shared by the streams and any layer service that hands text to
// the host (file names, window titles). Invalid input never fails: each maximal ill-formed
// UTF-8 subsequence becomes one U+FFFD, and a lone surrogate encodes as U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tapcel::crt {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes one character from [p, end), p < end; gives the bytes consumed (at least 1). A
// sequence cut short by end counts as ill-formed.
std::size_t DecodeUtf8(const unsigned char* p, const unsigned char* end, char32_t* character);

// Writes the UTF-8 of one character (surrogate code points as U+FFFD) into out, which has
// room for 4 bytes; gives the bytes written.
std::size_t EncodeUtf8(char32_t character, unsigned char* out);

std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);

inline bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace tapcel::crt
