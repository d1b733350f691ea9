// Reading a stream: bytes from the file through a buffer, decoded to UTF-16 units. ASCII bytes
// take a short path; everything else goes through the one UTF-8 decoder.
#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/crt/src/stream_state.h"
#include "platform/crt/utf.h"

namespace tapcel::crt {

namespace {

constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kCarriageReturn = u'\r';

// Makes at least want bytes available from position on, unless the file ends first; gives
// whether they are.
bool Fill(FILE& stream, std::size_t want) {
  while (stream.end - stream.position < want && !stream.atEnd) {
    if (stream.position > 0) {
      std::memmove(stream.buffer.get(), stream.buffer.get() + stream.position,
                   stream.end - stream.position);
      stream.bufferOffset += static_cast<std::int64_t>(stream.position);
      stream.end -= stream.position;
      stream.position = 0;
    }
    ssize_t got =
        ::read(stream.fd, stream.buffer.get() + stream.end, FILE::kBufferSize - stream.end);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      stream.atEnd = true;  // a read error ends the text as the end of the file does
      break;
    }
    stream.end += static_cast<std::size_t>(got);
  }
  return stream.end - stream.position >= want;
}

void DetectEncoding(FILE& stream) {
  Fill(stream, 3);
  const unsigned char* p = stream.buffer.get() + stream.position;
  std::size_t held = stream.end - stream.position;
  stream.encoding = FileEncoding::Utf8;
  if (held >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
    stream.markBytes = 3;
  } else if (held >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
    stream.encoding = FileEncoding::Utf16LittleEndian;
    stream.markBytes = 2;
  } else if (held >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
    stream.encoding = FileEncoding::Utf16BigEndian;
    stream.markBytes = 2;
  }
  stream.position += stream.markBytes;
}

// Stores one character as one or two units; a pair that finds one unit of room keeps its
// second half for the next read.
std::size_t PutCharacter(FILE& stream, char32_t character, char16_t* out, std::size_t room) {
  if (character < 0x10000) {
    out[0] = static_cast<char16_t>(character);
    return 1;
  }
  character -= 0x10000;
  out[0] = static_cast<char16_t>(0xD800 + (character >> 10));
  char16_t low = static_cast<char16_t>(0xDC00 + (character & 0x3FF));
  if (room >= 2) {
    out[1] = low;
    return 2;
  }
  stream.pendingUnit = low;
  stream.hasPendingUnit = true;
  return 1;
}

// How many bytes from the start are ASCII, eight at a time where it can.
std::size_t AsciiPrefixLength(const unsigned char* p, std::size_t count) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & 0x8080808080808080ull) {
      break;
    }
  }
  while (i < count && p[i] < 0x80) {
    ++i;
  }
  return i;
}

std::size_t DecodeUtf8Units(FILE& stream, char16_t* out, std::size_t room, bool toLineEnd) {
  std::size_t produced = 0;
  while (produced < room) {
    if (stream.position == stream.end && !Fill(stream, 1)) {
      stream.sawEof = true;
      break;
    }
    const unsigned char* p = stream.buffer.get() + stream.position;
    std::size_t span = std::min(room - produced, stream.end - stream.position);
    std::size_t ascii = AsciiPrefixLength(p, span);
    bool endsLine = false;
    if (toLineEnd) {  // a line feed is ASCII, so it lies within the prefix if anywhere
      if (const void* lineFeed = std::memchr(p, kLineFeed, ascii)) {
        ascii = static_cast<std::size_t>(static_cast<const unsigned char*>(lineFeed) - p) + 1;
        endsLine = true;
      }
    }
    std::copy(p, p + ascii, out + produced);
    produced += ascii;
    stream.position += ascii;
    if (endsLine) {
      break;
    }
    if (ascii == span) {
      continue;
    }
    if (stream.end - stream.position < 4) {
      Fill(stream, 4);
    }
    char32_t character;
    const unsigned char* at = stream.buffer.get() + stream.position;
    stream.position += DecodeUtf8(at, stream.buffer.get() + stream.end, &character);
    produced += PutCharacter(stream, character, out + produced, room - produced);
  }
  return produced;
}

// The UTF-16 unit at the stream's position, which holds at least two bytes.
char16_t Utf16UnitAt(const FILE& stream) {
  const unsigned char* p = stream.buffer.get() + stream.position;
  return stream.encoding == FileEncoding::Utf16LittleEndian
             ? static_cast<char16_t>(p[0] | (p[1] << 8))
             : static_cast<char16_t>((p[0] << 8) | p[1]);
}

std::size_t DecodeUtf16Units(FILE& stream, char16_t* out, std::size_t room, bool toLineEnd) {
  std::size_t produced = 0;
  while (produced < room) {
    if (!Fill(stream, 2)) {
      if (stream.position < stream.end) {  // an odd last byte is no whole unit
        stream.position = stream.end;
        out[produced++] = static_cast<char16_t>(kReplacementCharacter);
      }
      stream.sawEof = true;
      break;
    }
    char16_t unit = Utf16UnitAt(stream);
    stream.position += 2;
    out[produced++] = unit;
    if (toLineEnd && unit == kLineFeed) {
      break;
    }
  }
  return produced;
}

// Takes the next unit when it is a line feed.
bool TakeLineFeed(FILE& stream) {
  const bool utf8 = stream.encoding == FileEncoding::Utf8;
  const std::size_t width = utf8 ? 1 : 2;
  if (stream.hasPendingUnit || !Fill(stream, width)) {
    return false;
  }
  const bool lineFeed = (utf8 ? stream.buffer[stream.position] : Utf16UnitAt(stream)) == kLineFeed;
  if (lineFeed) {
    stream.position += width;
  }
  return lineFeed;
}

// A text stream gives CR LF as LF, as the device's text streams do; a lone CR stays. A CR
// that ends the units is paired with the unit after it, so a line cut there still ends in LF.
std::size_t FoldLineEnds(FILE& stream, char16_t* out, std::size_t produced) {
  char16_t* end = out + produced;
  char16_t* kept = std::find(out, end, kCarriageReturn);
  for (char16_t* unit = kept; unit < end; ++unit) {
    if (!(*unit == kCarriageReturn && unit + 1 < end && unit[1] == kLineFeed)) {
      *kept++ = *unit;
    }
  }
  if (kept > out && kept[-1] == kCarriageReturn && TakeLineFeed(stream)) {
    kept[-1] = kLineFeed;
  }
  return static_cast<std::size_t>(kept - out);
}

std::size_t DecodeEncodedUnits(FILE& stream, char16_t* out, std::size_t room, bool toLineEnd) {
  PrepareReading(stream);
  std::size_t produced = 0;
  if (stream.hasPendingUnit && room > 0) {
    out[produced++] = stream.pendingUnit;
    stream.hasPendingUnit = false;
  }
  if (stream.encoding == FileEncoding::Utf8) {
    return produced + DecodeUtf8Units(stream, out + produced, room - produced, toLineEnd);
  }
  return produced + DecodeUtf16Units(stream, out + produced, room - produced, toLineEnd);
}

std::size_t DecodeUnits(FILE& stream, char16_t* out, std::size_t room, bool toLineEnd) {
  std::size_t produced = DecodeEncodedUnits(stream, out, room, toLineEnd);
  return stream.text ? FoldLineEnds(stream, out, produced) : produced;
}

}  // namespace

void PrepareReading(FILE& stream) {
  if (stream.encoding == FileEncoding::Unknown) {
    DetectEncoding(stream);
  }
}

char16_t* ReadLine(FILE& stream, char16_t* buf, std::size_t room) {
  std::size_t produced = DecodeUnits(stream, buf, room, true);
  buf[produced] = 0;
  return produced == 0 ? nullptr : buf;
}

std::size_t ReadRawUnits(FILE& stream, char16_t* buf, std::size_t count) {
  return DecodeUnits(stream, buf, count, false);
}

}  // namespace tapcel::crt
