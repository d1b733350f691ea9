// The one formatter behind fwprintf and swprintf.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/crt/utf.h"
#include "platform/crt/wformat.h"
#include "platform/crt/wstring.h"

namespace tapcel::crt {

namespace {

// va_list cannot be passed by reference portably; a struct holding a copy can.
struct Arguments {
  // Each va_arg moves this on, so width and precision stars and then the value must be read in the
  // order the format names them.
  std::va_list list;
};

enum class Length { Default, Short, Long, LongLong, Size };

// One parsed specification. A precision of -1 means none was given, which differs from 0. The
// letter can also be zero, when the format ends early, or a unit no conversion knows.
struct Conversion {
  bool leftAlign = false;
  bool zeroPad = false;
  bool plusSign = false;
  bool spaceSign = false;
  int width = 0;
  int precision = -1;
  Length length = Length::Default;
  char16_t letter = 0;  // d, i, u, x, X, s, S, c or %
};

// Passes text on to the sink and counts the units produced, whether or not the sink keeps them.
class Formatter {
 public:
  explicit Formatter(UnitSink& sink) : sink_(sink) {}

  void Put(const char16_t* units, std::size_t count) {
    sink_.Append(units, count);
    produced_ += static_cast<int>(count);
  }
  void Pad(int count, char16_t unit) {
    // A negative count writes nothing, so a body wider than its field goes out whole.
    for (int i = 0; i < count; ++i) {
      Put(&unit, 1);
    }
  }
  // Writes body within the field width, padding on the side the flags ask for.
  void Field(const Conversion& conversion, std::u16string_view body) {
    int pad = conversion.width - static_cast<int>(body.size());
    if (!conversion.leftAlign) {
      Pad(pad, u' ');
    }
    Put(body.data(), body.size());
    if (conversion.leftAlign) {
      Pad(pad, u' ');
    }
  }
  int produced() const { return produced_; }

 private:
  UnitSink& sink_;
  int produced_ = 0;
};

int ReadNumber(const char16_t*& p) {
  int value = 0;
  while (*p >= u'0' && *p <= u'9') {
    // Further digits are consumed but ignored once the value reaches 100000, so the result stays
    // at or below 999999 and the int cannot overflow.
    if (value < 100000) {
      value = value * 10 + (*p - u'0');
    }
    ++p;
  }
  return value;
}

// Reads flags, width, precision and length after the '%'; p ends on the conversion unit.
Conversion ReadSpec(const char16_t*& p, Arguments& args) {
  Conversion conversion;
  // Flags may come in any order and repeat. A leading 0 is taken here and never as part of the
  // width: "%08d" gives zeroPad and width 8.
  for (;; ++p) {
    if (*p == u'-') {
      conversion.leftAlign = true;
    } else if (*p == u'0') {
      conversion.zeroPad = true;
    } else if (*p == u'+') {
      conversion.plusSign = true;
    } else if (*p == u' ') {
      conversion.spaceSign = true;
    } else {
      break;
    }
  }
  if (*p == u'*') {
    conversion.width = va_arg(args.list, int);
    // A negative starred width means left alignment: -8 acts as "-8" in the format. INT32_MIN has
    // no positive counterpart in an int, so it becomes 0.
    if (conversion.width < 0) {
      conversion.leftAlign = true;
      conversion.width = conversion.width == INT32_MIN ? 0 : -conversion.width;
    }
    ++p;
  } else {
    conversion.width = ReadNumber(p);
  }
  if (*p == u'.') {
    ++p;
    if (*p == u'*') {
      // A negative value stays negative and so counts as no precision at all.
      conversion.precision = va_arg(args.list, int);
      ++p;
    } else {
      // A dot without digits gives precision 0, because ReadNumber then returns 0.
      conversion.precision = ReadNumber(p);
    }
  }
  if (*p == u'h') {
    conversion.length = Length::Short;
    ++p;
  } else if (*p == u'l') {
    ++p;
    conversion.length = Length::Long;
    if (*p == u'l') {
      conversion.length = Length::LongLong;
      ++p;
    }
  } else if (*p == u'z') {
    conversion.length = Length::Size;
    ++p;
  }
  // The letter is not stepped over, so the caller can still see a terminating zero at p.
  conversion.letter = *p;
  return conversion;
}

// The type given to va_arg must match what the caller passed after promotion. A short arrives as
// an int, so it is fetched at that size and then cut down.
std::uint64_t ReadUnsigned(const Conversion& conversion, Arguments& args) {
  switch (conversion.length) {
    case Length::LongLong:
      return va_arg(args.list, unsigned long long);
    case Length::Long:
      return va_arg(args.list, unsigned long);
    case Length::Size:
      return va_arg(args.list, std::size_t);
    case Length::Short:
      return static_cast<unsigned short>(va_arg(args.list, unsigned int));
    default:
      return va_arg(args.list, unsigned int);
  }
}

std::int64_t ReadSigned(const Conversion& conversion, Arguments& args) {
  switch (conversion.length) {
    case Length::LongLong:
      return va_arg(args.list, long long);
    case Length::Long:
      return va_arg(args.list, long);
    case Length::Size:
      return static_cast<std::int64_t>(va_arg(args.list, std::size_t));
    case Length::Short:
      // The cut keeps the sign of the short: 65535 under "%hd" becomes -1.
      return static_cast<short>(va_arg(args.list, int));
    default:
      return va_arg(args.list, int);
  }
}

// Builds sign, zeros and digits as one body, so that Field only has to add spaces. "%05d" with -42
// has one sign and two digits, leaving room for two zeros: "-0042".
void FormatInteger(Formatter& out, const Conversion& conversion, Arguments& args) {
  bool isSigned = conversion.letter == u'd' || conversion.letter == u'i';
  std::uint64_t magnitude;
  bool negative = false;
  if (isSigned) {
    std::int64_t value = ReadSigned(conversion, args);
    negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude
    // does not fit in an int64_t.
    magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  } else {
    magnitude = ReadUnsigned(conversion, args);
  }
  unsigned base = (conversion.letter == u'x' || conversion.letter == u'X') ? 16 : 10;
  const char* digitsOf = conversion.letter == u'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  char16_t digits[32];
  int count = 0;
  // Digits come out lowest first and are copied backwards below. Zero yields no digits here; the
  // minimum of one digit supplies its "0", while an explicit precision of 0 leaves the body
  // without digits.
  while (magnitude != 0) {
    digits[count++] = static_cast<char16_t>(digitsOf[magnitude % base]);
    magnitude /= base;
  }
  int minimumDigits = conversion.precision < 0 ? 1 : conversion.precision;
  std::u16string body;
  if (negative) {
    body += u'-';
  } else if (isSigned && conversion.plusSign) {
    body += u'+';
  } else if (isSigned && conversion.spaceSign) {
    body += u' ';
  }
  int zeros = minimumDigits > count ? minimumDigits - count : 0;
  // Zero padding gives way to left alignment and to an explicit precision: "%05.3d" with 7 gives
  // two spaces and "007".
  if (conversion.zeroPad && !conversion.leftAlign && conversion.precision < 0) {
    int room = conversion.width - static_cast<int>(body.size()) - count;
    zeros = room > zeros ? room : zeros;
  }
  body.append(static_cast<std::size_t>(zeros), u'0');
  for (int i = count - 1; i >= 0; --i) {
    body += digits[i];
  }
  out.Field(conversion, body);
}

void FormatString(Formatter& out, const Conversion& conversion, Arguments& args) {
  // Declared outside the branch because text may view it until Field has run.
  std::u16string converted;
  std::u16string_view text;
  // S means narrow text whatever the length, as does "hs"; other s forms, "ls" included, take
  // UTF-16.
  if (conversion.length == Length::Short || conversion.letter == u'S') {
    const char* narrow = va_arg(args.list, const char*);
    converted = Utf16FromUtf8(narrow ? narrow : "(null)");
    text = converted;
  } else {
    const char16_t* wide = va_arg(args.list, const char16_t*);
    text = wide ? std::u16string_view(wide, wcslen(wide)) : std::u16string_view(u"(null)");
  }
  // Precision counts UTF-16 units, after any conversion from UTF-8, and only ever shortens the
  // text.
  if (conversion.precision >= 0 && static_cast<std::size_t>(conversion.precision) < text.size()) {
    text = text.substr(0, static_cast<std::size_t>(conversion.precision));
  }
  out.Field(conversion, text);
}

void FormatCharacter(Formatter& out, const Conversion& conversion, Arguments& args) {
  int value = va_arg(args.list, int);
  char16_t unit = conversion.length == Length::Short
                      ? static_cast<char16_t>(static_cast<unsigned char>(value))
                      : static_cast<char16_t>(value);
  // The explicit length of 1 lets a zero unit through as a character instead of ending the text.
  out.Field(conversion, std::u16string_view(&unit, 1));
}

void FormatConversion(Formatter& out, const Conversion& conversion, Arguments& args,
                      std::u16string_view asWritten) {
  switch (conversion.letter) {
    case u'd':
    case u'i':
    case u'u':
    case u'x':
    case u'X':
      FormatInteger(out, conversion, args);
      break;
    case u's':
    case u'S':
      FormatString(out, conversion, args);
      break;
    case u'c':
      FormatCharacter(out, conversion, args);
      break;
    case u'%':
      // Width and flags are ignored here, and no value is fetched.
      out.Put(u"%", 1);
      break;
    default:
      // An unknown conversion is echoed from its '%' to its letter. It takes no value argument,
      // though any star in it has already taken its int.
      out.Put(asWritten.data(), asWritten.size());
      break;
  }
}

}  // namespace

// Alternates between copying literal runs and handling one specification at a time. The result
// counts all units produced, even those a sink drops; a null format gives 0.
int FormatUnits(UnitSink& sink, const char16_t* format, std::va_list list) {
  Formatter out(sink);
  if (!format) {
    return 0;
  }
  Arguments args;
  // Works on a copy, so the caller's list is not advanced and the caller still ends its own.
  va_copy(args.list, list);
  const char16_t* p = format;
  while (*p) {
    const char16_t* literal = p;
    while (*p && *p != u'%') {
      ++p;
    }
    out.Put(literal, static_cast<std::size_t>(p - literal));
    if (!*p) {
      break;
    }
    const char16_t* start = p++;
    Conversion conversion = ReadSpec(p, args);
    // The format ended inside a specification, so what was written of it is output as text: "50%"
    // gives "50%".
    if (!*p) {
      out.Put(start, static_cast<std::size_t>(p - start));
      break;
    }
    ++p;
    FormatConversion(out, conversion, args,
                     std::u16string_view(start, static_cast<std::size_t>(p - start)));
  }
  // Both breaks above leave only the loop, so the copy is ended on each path that made it.
  va_end(args.list);
  return out.produced();
}

namespace {

// Keeps the first count-1 units and counts the rest.
class BoundedSink final : public UnitSink {
 public:
  // The count must be at least 1, or the subtraction wraps round; vswprintf checks this first.
  BoundedSink(char16_t* buf, std::size_t count) : buf_(buf), room_(count - 1) {}
  void Append(const char16_t* units, std::size_t count) override {
    for (std::size_t i = 0; i < count && used_ < room_; ++i) {
      buf_[used_++] = units[i];
    }
    // Counts dropped units too, which is how Fitted notices a cut. With a count of 4, "abcdef"
    // keeps "abc", used 3 against total 6.
    total_ += count;
  }
  // A cut text does not end on the first half of a pair.
  void Terminate() {
    // Only a cut text is trimmed; one that fits keeps a lone first half it was given. Trimming
    // lowers used_ further below total_, so Fitted stays false afterwards.
    if (!Fitted() && used_ > 0 && IsHighSurrogate(buf_[used_ - 1])) {
      --used_;
    }
    buf_[used_] = 0;
  }
  bool Fitted() const { return total_ == used_; }

 private:
  char16_t* buf_;
  std::size_t room_;
  std::size_t used_ = 0;
  std::size_t total_ = 0;
};

}  // namespace

// A text that does not fit gives -1, but the buffer still holds the terminated part that did. A
// null buffer or zero count gives -1 with nothing written.
int vswprintf(char16_t* buf, std::size_t count, const char16_t* format, std::va_list args) {
  if (!buf || count == 0) {
    return -1;
  }
  BoundedSink sink(buf, count);
  int produced = FormatUnits(sink, format, args);
  sink.Terminate();
  return sink.Fitted() ? produced : -1;
}

int swprintf(char16_t* buf, std::size_t count, const char16_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  int written = vswprintf(buf, count, format, args);
  va_end(args);
  return written;
}

}  // namespace tapcel::crt
