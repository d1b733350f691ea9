// Wide string functions over zero-terminated UTF-16. Unlike the C functions they take a null
// pointer without crashing: it reads as an empty string and is never written through.
#pragma once

#include <cstddef>

namespace tapcel::crt {

inline std::size_t wcslen(const char16_t* s);
char16_t* wcscpy(char16_t* dst, const char16_t* src);
char16_t* wcsncpy(char16_t* dst, const char16_t* src, std::size_t count);
char16_t* wcscat(char16_t* dst, const char16_t* src);
inline int wcsncmp(const char16_t* a, const char16_t* b, std::size_t count);
inline int wcscmp(const char16_t* a, const char16_t* b);
char16_t* wcschr(const char16_t* s, char16_t c);
char16_t* wcsrchr(const char16_t* s, char16_t c);

// The checked copy: 0 when src fits in size units with its zero; otherwise dst becomes empty
// and the result is an error code (22 for a null or zero-sized destination, 34 when src is too
// long). Unlike the platform's, no handler is called.
int wcscpy_s(char16_t* dst, std::size_t size, const char16_t* src);

// The layer's truncating copy: copies what fits in size units, always zero-terminates, never
// leaves half of a surrogate pair at the cut, and gives true when the whole of src fitted.
bool CopyTruncated(char16_t* dst, std::size_t size, const char16_t* src);

// Same with a source of known length that need not be zero-terminated.
bool CopyTruncated(char16_t* dst, std::size_t size, const char16_t* src, std::size_t length);

// The ones every line of a read goes through are inline.
inline std::size_t wcslen(const char16_t* s) {
  if (!s) {
    return 0;
  }
  const char16_t* p = s;
  while (*p) {
    ++p;
  }
  return static_cast<std::size_t>(p - s);
}

inline int wcsncmp(const char16_t* a, const char16_t* b, std::size_t count) {
  static constexpr char16_t kEmpty[1] = {0};
  a = a ? a : kEmpty;
  b = b ? b : kEmpty;
  for (std::size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) {
      return a[i] < b[i] ? -1 : 1;
    }
    if (!a[i]) {
      return 0;
    }
  }
  return 0;
}

inline int wcscmp(const char16_t* a, const char16_t* b) {
  return wcsncmp(a, b, static_cast<std::size_t>(-1));
}

}  // namespace tapcel::crt
