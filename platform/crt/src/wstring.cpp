/*
 * Copies and searches zero-terminated UTF-16 strings. The plain copies and searches read a null
 * source as an empty string through OrEmpty, and the copies leave a null destination alone. Where
 * the destination's size is known, wcscpy_s refuses a text that does not fit, while CopyTruncated
 * keeps what does.
 */
#include "platform/crt/wstring.h"

#include "platform/crt/utf.h"

namespace tapcel::crt {

namespace {
constexpr int kInvalidArgument = 22;
constexpr int kResultTooLarge = 34;
const char16_t kEmpty[1] = {0};
const char16_t* OrEmpty(const char16_t* s) {
  return s ? s : kEmpty;
}
}  // namespace

char16_t* wcscpy(char16_t* dst, const char16_t* src) {
  if (!dst) {
    return dst;
  }
  src = OrEmpty(src);
  char16_t* out = dst;
  while ((*out++ = *src++) != 0) {
  }
  return dst;
}

// Writes exactly count units, so a source of count units or more leaves dst without a terminating
// zero.
char16_t* wcsncpy(char16_t* dst, const char16_t* src, std::size_t count) {
  if (!dst) {
    return dst;
  }
  src = OrEmpty(src);
  std::size_t i = 0;
  for (; i < count && src[i]; ++i) {
    dst[i] = src[i];
  }
  for (; i < count; ++i) {
    dst[i] = 0;
  }
  return dst;
}

char16_t* wcscat(char16_t* dst, const char16_t* src) {
  if (dst) {
    wcscpy(dst + wcslen(dst), src);
  }
  return dst;
}

char16_t* wcschr(const char16_t* s, char16_t c) {
  s = OrEmpty(s);
  for (;; ++s) {
    // Compared before the end check, so that a search for 0 finds the terminator.
    if (*s == c) {
      return const_cast<char16_t*>(s);
    }
    if (!*s) {
      return nullptr;
    }
  }
}

char16_t* wcsrchr(const char16_t* s, char16_t c) {
  s = OrEmpty(s);
  const char16_t* found = nullptr;
  for (;; ++s) {
    if (*s == c) {
      found = s;
    }
    if (!*s) {
      return const_cast<char16_t*>(found);
    }
  }
}

int wcscpy_s(char16_t* dst, std::size_t size, const char16_t* src) {
  if (!dst || size == 0) {
    return kInvalidArgument;
  }
  std::size_t length = wcslen(src);
  if (!src || length >= size) {
    // A refused copy leaves an empty string, not the old text.
    dst[0] = 0;
    return src ? kResultTooLarge : kInvalidArgument;
  }
  wcscpy(dst, src);
  return 0;
}

bool CopyTruncated(char16_t* dst, std::size_t size, const char16_t* src) {
  return CopyTruncated(dst, size, src, wcslen(src));
}

bool CopyTruncated(char16_t* dst, std::size_t size, const char16_t* src, std::size_t length) {
  if (!src) {
    length = 0;
  }
  if (!dst || size == 0) {
    // Without room for even the terminator, only an empty text counts as whole.
    return length == 0;
  }
  bool whole = length < size;
  std::size_t kept = whole ? length : size - 1;
  // A cut between the halves of a pair would leave a unit that encodes as U+FFFD.
  if (!whole && kept > 0 && IsHighSurrogate(src[kept - 1]) && IsLowSurrogate(src[kept])) {
    // With size 4, "ab" and a pair would be cut after three units, so kept goes from 3 to 2.
    --kept;
  }
  for (std::size_t i = 0; i < kept; ++i) {
    dst[i] = src[i];
  }
  dst[kept] = 0;
  return whole;
}

}  // namespace tapcel::crt
