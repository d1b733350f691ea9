/*
 * Converts between UTF-8 bytes and UTF-16 units by way of single code points. Ill-formed input is
 * no error: both directions put kReplacementCharacter in its place and go on. DecodeUtf8 uses at
 * least one byte per call, which is what brings the loop in Utf16FromUtf8 to its end on broken
 * text. EncodeUtf8 works on a bare byte buffer, so the stream writer can encode straight into its
 * own.
 */
#include "platform/crt/utf.h"

namespace tapcel::crt {

namespace {

// The bytes a lead byte announces and the range its first continuation byte must fall in, so
// that overlong forms, surrogates and values past U+10FFFF are ill-formed from their first
// wrong byte on.
struct LeadByte {
  int continuations;
  char32_t bits;
  unsigned char firstLow;
  unsigned char firstHigh;
};

// Gives false for continuation bytes, for C0 and C1, which could only begin overlong forms, and
// for F5 and up. ASCII gives false too, so the caller has to take it out first.
bool ReadLeadByte(unsigned char b, LeadByte* lead) {
  if (b >= 0xC2 && b <= 0xDF) {
    *lead = {1, static_cast<char32_t>(b & 0x1F), 0x80, 0xBF};
  } else if (b >= 0xE0 && b <= 0xEF) {
    *lead = {2, static_cast<char32_t>(b & 0x0F),
             static_cast<unsigned char>(b == 0xE0 ? 0xA0 : 0x80),
             static_cast<unsigned char>(b == 0xED ? 0x9F : 0xBF)};
  } else if (b >= 0xF0 && b <= 0xF4) {
    *lead = {3, static_cast<char32_t>(b & 0x07),
             static_cast<unsigned char>(b == 0xF0 ? 0x90 : 0x80),
             static_cast<unsigned char>(b == 0xF4 ? 0x8F : 0xBF)};
  } else {
    return false;
  }
  return true;
}

// U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give D83D DE00.
void AppendUtf16(char32_t character, std::u16string& out) {
  if (character >= 0x10000) {
    character -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (character >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (character & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(character));
  }
}

}  // namespace

// Needs p < end, as the first byte is read without a check.
std::size_t DecodeUtf8(const unsigned char* p, const unsigned char* end, char32_t* character) {
  if (p[0] < 0x80) {
    *character = p[0];
    return 1;
  }
  LeadByte lead;
  if (!ReadLeadByte(p[0], &lead)) {
    *character = kReplacementCharacter;
    return 1;
  }
  char32_t value = lead.bits;
  unsigned char low = lead.firstLow;
  unsigned char high = lead.firstHigh;
  std::size_t used = 1;
  for (int i = 0; i < lead.continuations; ++i, ++used) {
    // The byte that breaks the sequence is not used up: E3 81 followed by 'x' gives one
    // replacement for two bytes, and the next call starts at the 'x'.
    if (p + used >= end || p[used] < low || p[used] > high) {
      *character = kReplacementCharacter;
      return used;
    }
    value = (value << 6) | (p[used] & 0x3F);
    // Only the first continuation byte has a narrowed range.
    low = 0x80;
    high = 0xBF;
  }
  *character = value;
  return used;
}

// Writes up to four bytes without knowing the room, so the caller must have four free.
std::size_t EncodeUtf8(char32_t character, unsigned char* out) {
  if ((character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF) {
    character = kReplacementCharacter;
  }
  if (character < 0x80) {
    out[0] = static_cast<unsigned char>(character);
    return 1;
  }
  if (character < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | (character >> 6));
    out[1] = static_cast<unsigned char>(0x80 | (character & 0x3F));
    return 2;
  }
  if (character < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | (character >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((character >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (character & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | (character >> 18));
  out[1] = static_cast<unsigned char>(0x80 | ((character >> 12) & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | ((character >> 6) & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (character & 0x3F));
  return 4;
}

std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  // No byte yields more than one unit, so this room is enough.
  out.reserve(utf8.size());
  auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  auto* end = p + utf8.size();
  while (p < end) {
    char32_t character;
    p += DecodeUtf8(p, end, &character);
    AppendUtf16(character, out);
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t character = utf16[i];
    // A half without its partner passes through as it is, and EncodeUtf8 replaces it.
    if (IsHighSurrogate(utf16[i]) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      character = 0x10000 + ((character - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    }
    unsigned char bytes[4];
    out.append(reinterpret_cast<char*>(bytes), EncodeUtf8(character, bytes));
  }
  return out;
}

}  // namespace tapcel::crt
