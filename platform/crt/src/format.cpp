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
  std::va_list list;
};

enum class Length { Default, Short, Long, LongLong, Size };

struct Spec {
  bool leftAlign = false;
  bool zeroPad = false;
  bool plusSign = false;
  bool spaceSign = false;
  int width = 0;
  int precision = -1;
  Length length = Length::Default;
  char16_t conversion = 0;
};

class Formatter {
 public:
  explicit Formatter(UnitSink& sink) : sink_(sink) {}

  void Put(const char16_t* units, std::size_t count) {
    sink_.Append(units, count);
    produced_ += static_cast<int>(count);
  }
  void Pad(int count, char16_t unit) {
    for (int i = 0; i < count; ++i) {
      Put(&unit, 1);
    }
  }
  // Writes body within the field width, padding on the side the flags ask for.
  void Field(const Spec& spec, std::u16string_view body) {
    int pad = spec.width - static_cast<int>(body.size());
    if (!spec.leftAlign) {
      Pad(pad, u' ');
    }
    Put(body.data(), body.size());
    if (spec.leftAlign) {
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
    if (value < 100000) {
      value = value * 10 + (*p - u'0');
    }
    ++p;
  }
  return value;
}

// Reads flags, width, precision and length after the '%'; p ends on the conversion unit.
Spec ReadSpec(const char16_t*& p, Arguments& args) {
  Spec spec;
  for (;; ++p) {
    if (*p == u'-') {
      spec.leftAlign = true;
    } else if (*p == u'0') {
      spec.zeroPad = true;
    } else if (*p == u'+') {
      spec.plusSign = true;
    } else if (*p == u' ') {
      spec.spaceSign = true;
    } else {
      break;
    }
  }
  if (*p == u'*') {
    spec.width = va_arg(args.list, int);
    if (spec.width < 0) {
      spec.leftAlign = true;
      spec.width = spec.width == INT32_MIN ? 0 : -spec.width;
    }
    ++p;
  } else {
    spec.width = ReadNumber(p);
  }
  if (*p == u'.') {
    ++p;
    if (*p == u'*') {
      spec.precision = va_arg(args.list, int);
      ++p;
    } else {
      spec.precision = ReadNumber(p);
    }
  }
  if (*p == u'h') {
    spec.length = Length::Short;
    ++p;
  } else if (*p == u'l') {
    ++p;
    spec.length = Length::Long;
    if (*p == u'l') {
      spec.length = Length::LongLong;
      ++p;
    }
  } else if (*p == u'z') {
    spec.length = Length::Size;
    ++p;
  }
  spec.conversion = *p;
  return spec;
}

std::uint64_t ReadUnsigned(const Spec& spec, Arguments& args) {
  switch (spec.length) {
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

std::int64_t ReadSigned(const Spec& spec, Arguments& args) {
  switch (spec.length) {
    case Length::LongLong:
      return va_arg(args.list, long long);
    case Length::Long:
      return va_arg(args.list, long);
    case Length::Size:
      return static_cast<std::int64_t>(va_arg(args.list, std::size_t));
    case Length::Short:
      return static_cast<short>(va_arg(args.list, int));
    default:
      return va_arg(args.list, int);
  }
}

void FormatInteger(Formatter& out, const Spec& spec, Arguments& args) {
  bool isSigned = spec.conversion == u'd' || spec.conversion == u'i';
  std::uint64_t magnitude;
  bool negative = false;
  if (isSigned) {
    std::int64_t value = ReadSigned(spec, args);
    negative = value < 0;
    magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  } else {
    magnitude = ReadUnsigned(spec, args);
  }
  unsigned base = (spec.conversion == u'x' || spec.conversion == u'X') ? 16 : 10;
  const char* digitsOf = spec.conversion == u'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  char16_t digits[32];
  int count = 0;
  while (magnitude != 0) {
    digits[count++] = static_cast<char16_t>(digitsOf[magnitude % base]);
    magnitude /= base;
  }
  int minimumDigits = spec.precision < 0 ? 1 : spec.precision;
  std::u16string body;
  if (negative) {
    body += u'-';
  } else if (isSigned && spec.plusSign) {
    body += u'+';
  } else if (isSigned && spec.spaceSign) {
    body += u' ';
  }
  int zeros = minimumDigits > count ? minimumDigits - count : 0;
  if (spec.zeroPad && !spec.leftAlign && spec.precision < 0) {
    int room = spec.width - static_cast<int>(body.size()) - count;
    zeros = room > zeros ? room : zeros;
  }
  body.append(static_cast<std::size_t>(zeros), u'0');
  for (int i = count - 1; i >= 0; --i) {
    body += digits[i];
  }
  out.Field(spec, body);
}

void FormatString(Formatter& out, const Spec& spec, Arguments& args) {
  std::u16string converted;
  std::u16string_view text;
  if (spec.length == Length::Short || spec.conversion == u'S') {
    const char* narrow = va_arg(args.list, const char*);
    converted = Utf16FromUtf8(narrow ? narrow : "(null)");
    text = converted;
  } else {
    const char16_t* wide = va_arg(args.list, const char16_t*);
    text = wide ? std::u16string_view(wide, wcslen(wide)) : std::u16string_view(u"(null)");
  }
  if (spec.precision >= 0 && static_cast<std::size_t>(spec.precision) < text.size()) {
    text = text.substr(0, static_cast<std::size_t>(spec.precision));
  }
  out.Field(spec, text);
}

void FormatCharacter(Formatter& out, const Spec& spec, Arguments& args) {
  int value = va_arg(args.list, int);
  char16_t unit = spec.length == Length::Short
                      ? static_cast<char16_t>(static_cast<unsigned char>(value))
                      : static_cast<char16_t>(value);
  out.Field(spec, std::u16string_view(&unit, 1));
}

void FormatConversion(Formatter& out, const Spec& spec, Arguments& args,
                      std::u16string_view asWritten) {
  switch (spec.conversion) {
    case u'd':
    case u'i':
    case u'u':
    case u'x':
    case u'X':
      FormatInteger(out, spec, args);
      break;
    case u's':
    case u'S':
      FormatString(out, spec, args);
      break;
    case u'c':
      FormatCharacter(out, spec, args);
      break;
    case u'%':
      out.Put(u"%", 1);
      break;
    default:
      out.Put(asWritten.data(), asWritten.size());
      break;
  }
}

}  // namespace

int FormatUnits(UnitSink& sink, const char16_t* format, std::va_list list) {
  Formatter out(sink);
  if (!format) {
    return 0;
  }
  Arguments args;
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
    Spec spec = ReadSpec(p, args);
    if (!*p) {
      out.Put(start, static_cast<std::size_t>(p - start));
      break;
    }
    ++p;
    FormatConversion(out, spec, args,
                     std::u16string_view(start, static_cast<std::size_t>(p - start)));
  }
  va_end(args.list);
  return out.produced();
}

namespace {

// Keeps the first count-1 units and counts the rest.
class BoundedSink final : public UnitSink {
 public:
  BoundedSink(char16_t* buf, std::size_t count) : buf_(buf), room_(count - 1) {}
  void Append(const char16_t* units, std::size_t count) override {
    for (std::size_t i = 0; i < count && used_ < room_; ++i) {
      buf_[used_++] = units[i];
    }
    total_ += count;
  }
  // A cut text does not end on the first half of a pair.
  void Terminate() {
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
