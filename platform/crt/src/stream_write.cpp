// Writing a stream: UTF-16 units encoded to UTF-8 into a buffer that goes to the file when it
// fills and at close. A surrogate pair may arrive split across two writes.
#include <errno.h>
#include <unistd.h>

#include "platform/crt/src/stream_state.h"
#include "platform/crt/utf.h"

namespace tapcel::crt {

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

void PutEncoded(FILE& stream, char32_t character) {
  if (FILE::kBufferSize - stream.end < 4) {
    FlushOutput(stream);
  }
  stream.end += EncodeUtf8(character, stream.buffer.get() + stream.end);
}

}  // namespace

bool FlushOutput(FILE& stream) {
  std::size_t done = 0;
  while (done < stream.end && !stream.failed) {
    ssize_t wrote = ::write(stream.fd, stream.buffer.get() + done, stream.end - done);
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote <= 0) {
      stream.failed = true;  // what is left is dropped; fclose reports the failure
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
  stream.bufferOffset += static_cast<std::int64_t>(stream.end);
  stream.end = 0;
  return !stream.failed;
}

void WriteText(FILE& stream, const char16_t* units, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    char16_t unit = units[i];
    if (stream.hasPendingUnit) {
      stream.hasPendingUnit = false;
      if (IsLowSurrogate(unit)) {
        PutEncoded(stream, 0x10000 + ((stream.pendingUnit - 0xD800) << 10) + (unit - 0xDC00));
        continue;
      }
      PutEncoded(stream, kReplacementCharacter);
    }
    if (unit == u'\n' && stream.afterCarriageReturn) {
      // Only a CR before a line feed gets one more, so that the text reads back whole: lines
      // stay bare line feeds on disk, where the device's streams would write CR LF.
      PutEncoded(stream, u'\r');
    }
    if (unit == kByteOrderMark && stream.bufferOffset + stream.end == 0) {
      // A text that starts with U+FEFF: the reader skips one mark at the start, so the file
      // starts with a mark and then the character, and reads back as it was written.
      PutEncoded(stream, kByteOrderMark);
    }
    stream.afterCarriageReturn = stream.text && unit == u'\r';
    if (unit < 0x80 && stream.end < FILE::kBufferSize) {
      stream.buffer[stream.end++] = static_cast<unsigned char>(unit);
    } else if (IsHighSurrogate(unit)) {
      stream.pendingUnit = unit;
      stream.hasPendingUnit = true;
    } else {
      PutEncoded(stream, unit);  // a lone second half becomes U+FFFD there
    }
  }
}

}  // namespace tapcel::crt
