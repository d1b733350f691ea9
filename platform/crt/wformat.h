// Wide formatted output. Conversions: %s (wide string; %hs and %S take a UTF-8 char string),
// %c (wide character; %hc a char), %d %i %u %x %X (with h, l, ll, z length), %%; flags '-' '0'
// '+' ' ', a width and a precision, each a number or '*'. A null string prints as "(null)";
// an unknown conversion is written as it stands.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace tapcel::crt {

// Writes at most count-1 units and a terminating zero. Gives the units written, or -1 when the
// text did not fit (the buffer then holds the cut text, still zero-terminated) or count is 0.
int swprintf(char16_t* buf, std::size_t count, const char16_t* format, ...);
int vswprintf(char16_t* buf, std::size_t count, const char16_t* format, std::va_list args);

// The array form, which takes its bound from the array.
template <std::size_t N>
int swprintf(char16_t (&buf)[N], const char16_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  int written = vswprintf(buf, N, format, args);
  va_end(args);
  return written;
}

// Where the formatter puts its units; the streams and swprintf each supply one.
class UnitSink {
 public:
  virtual void Append(const char16_t* units, std::size_t count) = 0;

 protected:
  ~UnitSink() = default;
};

// Formats into sink and gives the number of units produced.
int FormatUnits(UnitSink& sink, const char16_t* format, std::va_list args);

}  // namespace tapcel::crt
