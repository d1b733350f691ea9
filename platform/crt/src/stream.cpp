// Opening, closing and the public calls of the wide text streams.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/base/bounded_file.h"
#include "platform/crt/src/stream_state.h"
#include "platform/crt/utf.h"
#include "platform/crt/wformat.h"
#include "platform/crt/wstring.h"

namespace tapcel::crt {

namespace {

// "r" or "w", with an optional 't' or 'b' after it; gives false for anything else.
bool ParseMode(const char16_t* mode, bool* writing, bool* text) {
  if (!mode || (mode[0] != u'r' && mode[0] != u'w')) {
    return false;
  }
  *writing = mode[0] == u'w';
  const char16_t* rest = mode + 1;
  *text = *rest != u'b';
  if (*rest == u't' || *rest == u'b') {
    ++rest;
  }
  return *rest == 0;
}

// A path may name a FIFO, whose open waits for the other end for ever, or a device such as
// /dev/zero, which never ends. For reading, only a regular file opens (anything else would fail
// on the device); for writing, a FIFO does not open, and a device takes what it takes.
int OpenReading(const std::string& path) {
  return base::BoundedFile::Open(path, SIZE_MAX).Release();
}

int OpenWriting(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  struct stat status {};
  if (fd >= 0 && (::fstat(fd, &status) != 0 || S_ISFIFO(status.st_mode))) {
    ::close(fd);
    return -1;
  }
  if (fd >= 0) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  return fd;
}

class StreamSink final : public UnitSink {
 public:
  explicit StreamSink(FILE& stream) : stream_(stream) {}
  void Append(const char16_t* units, std::size_t count) override {
    WriteText(stream_, units, count);
  }

 private:
  FILE& stream_;
};

}  // namespace

FILE* _wfopen(const char16_t* path, const char16_t* mode) {
  bool writing = false;
  bool text = true;
  if (!path || !*path || !ParseMode(mode, &writing, &text)) {
    return nullptr;
  }
  const std::string file = Utf8FromUtf16(std::u16string_view(path, wcslen(path)));
  const int fd = writing ? OpenWriting(file) : OpenReading(file);
  if (fd < 0) {
    return nullptr;
  }
  auto* stream = new FILE;
  stream->fd = fd;
  stream->writing = writing;
  stream->text = text;
  return stream;
}

int fclose(FILE* stream) {
  if (!stream) {
    return -1;
  }
  if (stream->writing) {
    if (stream->hasPendingUnit) {
      stream->hasPendingUnit = false;
      WriteText(*stream, u"\xFFFD", 1);
    }
    FlushOutput(*stream);
  }
  bool ok = ::close(stream->fd) == 0 && !stream->failed;
  delete stream;
  return ok ? 0 : -1;
}

char16_t* fgetws(char16_t* buf, int bound, FILE* stream) {
  if (!buf || bound < 2 || !stream || stream->writing) {
    return nullptr;
  }
  return ReadLine(*stream, buf, static_cast<std::size_t>(bound - 1));
}

int vfwprintf(FILE* stream, const char16_t* format, std::va_list args) {
  if (!stream || !stream->writing) {
    return -1;
  }
  StreamSink sink(*stream);
  int produced = FormatUnits(sink, format, args);
  return stream->failed ? -1 : produced;
}

int fwprintf(FILE* stream, const char16_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  int produced = vfwprintf(stream, format, args);
  va_end(args);
  return produced;
}

int feof(FILE* stream) {
  return stream && stream->sawEof ? 1 : 0;
}

long ftell(FILE* stream) {
  if (!stream) {
    return -1;
  }
  std::size_t held = stream->writing ? stream->end : stream->position;
  return static_cast<long>(stream->bufferOffset + static_cast<std::int64_t>(held));
}

int fseek(FILE* stream, long offset, int origin) {
  if (!stream || origin < 0 || origin > 2) {
    return -1;
  }
  if (stream->writing) {
    FlushOutput(*stream);
  } else {
    PrepareReading(*stream);
  }
  if (origin == 1) {
    offset += ftell(stream);
  }
  off_t target = ::lseek(stream->fd, offset, origin == 2 ? SEEK_END : SEEK_SET);
  if (target < 0) {
    return -1;
  }
  // Our choice where the platform leaves it open: a seek into the byte order mark lands at the
  // text's start, so that a rewind reads the text again rather than the mark as a character.
  if (!stream->writing && target < static_cast<off_t>(stream->markBytes)) {
    target = ::lseek(stream->fd, static_cast<off_t>(stream->markBytes), SEEK_SET);
    if (target < 0) {
      return -1;
    }
  }
  stream->bufferOffset = target;
  stream->position = 0;
  stream->end = 0;
  stream->atEnd = false;
  stream->sawEof = false;
  stream->hasPendingUnit = false;  // a waiting half is dropped, as a buffered byte would be
  return 0;
}

std::size_t ReadUnits(FILE* stream, char16_t* buf, std::size_t count) {
  if (!stream || !buf || stream->writing) {
    return 0;
  }
  return ReadRawUnits(*stream, buf, count);
}

bool WriteUnits(FILE* stream, const char16_t* units, std::size_t count) {
  if (!stream || !stream->writing || (!units && count > 0)) {
    return false;
  }
  WriteText(*stream, units, count);
  return !stream->failed;
}

}  // namespace tapcel::crt
