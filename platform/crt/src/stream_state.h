// The inside of a stream, shared by the reading and the writing half.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/crt/stream.h"

namespace tapcel::crt {

enum class FileEncoding { Unknown, Utf8, Utf16LittleEndian, Utf16BigEndian };

struct FILE {
  static constexpr std::size_t kBufferSize = 64 * 1024;

  int fd = -1;
  bool writing = false;
  bool text = true;     // opened without 'b': CR LF reads as LF
  bool atEnd = false;   // the file has no more bytes beyond the buffer
  bool sawEof = false;  // a read met the end (what feof reports)
  bool failed = false;  // a write failed
  FileEncoding encoding = FileEncoding::Unknown;
  std::size_t markBytes = 0;  // reading: the byte order mark before the text, 0 without one
  std::unique_ptr<unsigned char[]> buffer{new unsigned char[kBufferSize]};
  std::size_t position = 0;       // next byte to decode (reading)
  std::size_t end = 0;            // bytes held (reading) or waiting to be written (writing)
  std::int64_t bufferOffset = 0;  // the file offset of buffer[0]
  char16_t pendingUnit = 0;       // reading: second half of a pair; writing: a first half
  bool hasPendingUnit = false;
  bool afterCarriageReturn = false;  // writing: the last unit was a CR
};

// Reading half (stream_read.cpp).
void PrepareReading(FILE& stream);  // learns the encoding from the start, once
char16_t* ReadLine(FILE& stream, char16_t* buf, std::size_t room);
std::size_t ReadRawUnits(FILE& stream, char16_t* buf, std::size_t count);

// Writing half (stream_write.cpp).
void WriteText(FILE& stream, const char16_t* units, std::size_t count);
bool FlushOutput(FILE& stream);

}  // namespace tapcel::crt
