// Wide-character text streams over files. On disk the text is UTF-8 without a byte order mark,
// lines ending in a bare line feed; the reader also takes a UTF-8 BOM and UTF-16 (little- or
// big-endian) files that start with a BOM. A stream opened without 'b' reads CR LF as LF, as
// the device's text streams do (a lone CR stays); writing one adds a CR only before a line feed
// that follows a CR, and a BOM only before a text that starts with U+FEFF, so that what is
// written reads back the same. A seek into the BOM lands at the text's start.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace tapcel::crt {

// Opaque; made by _wfopen, released by fclose.
struct FILE;

// Opens a file for reading ("r") or for writing from scratch ("w"); a trailing 't' is accepted,
// and 'b' turns off the reading's line-end translation. Gives null when the file cannot be opened,
// the mode is anything else, or the path names a folder.
FILE* _wfopen(const char16_t* path, const char16_t* mode);

// Closes the stream, writing out what is buffered. 0 on success, -1 when a write failed or
// the stream is null.
int fclose(FILE* stream);

// Reads at most bound-1 units into buf, stopping after a line feed (which is stored), and
// zero-terminates. Gives buf, or null at the end of the file when nothing was read. Invalid
// UTF-8 bytes read as U+FFFD; a character outside the BMP becomes a surrogate pair, and when
// only one unit of room is left the pair's second half opens the next read.
// Departs from the C function for a bound below 2 (no room for a unit): gives null.
char16_t* fgetws(char16_t* buf, int bound, FILE* stream);

// Formatted output (see wformat.h for the conversions). Gives the units formatted, -1 on a
// null stream, a stream opened for reading, or a failed write.
int fwprintf(FILE* stream, const char16_t* format, ...);
int vfwprintf(FILE* stream, const char16_t* format, std::va_list args);

// Non-zero once a read has met the end of the file.
int feof(FILE* stream);

// The byte offset in the file of the next unit to be read (or of the next byte to be
// written). While the second half of a surrogate pair waits for the next read, the offset is
// already past the whole character. -1 for a null stream.
long ftell(FILE* stream);

// Moves to a byte offset: from the start (origin 0), from the current offset (1) or from the
// end (2). Whatever waits to be written goes out first; a read goes on from there, in the
// encoding the file's start announced. 0 on success, -1 otherwise.
int fseek(FILE* stream, long offset, int origin);

// The layer's own unit-level helpers, for text that may hold zero units (fgetws and %s stop at
// one): ReadUnits gives up to count units and returns how many; WriteUnits writes count units
// and returns false when the stream is not writable or a write failed.
std::size_t ReadUnits(FILE* stream, char16_t* buf, std::size_t count);
bool WriteUnits(FILE* stream, const char16_t* units, std::size_t count);

}  // namespace tapcel::crt
