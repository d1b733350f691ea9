// Feeds arbitrary bytes to the program list reader, with and without the settings editor's
// limit, and checks what must hold for any file: the limited read is a prefix of the full one,
// it stops exactly when there are more entries than the limit, its unread rest holds the
// remaining entries (written back, and made into entries later), and what WriteEntryLines
// writes reads back as the same entries.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/crt/utf.h"
#include "programlist/program_list.h"

namespace {

// An in-memory file reached through a path, so the reader goes through _wfopen as usual.
class MemoryFile {
 public:
  MemoryFile() : fd_(::memfd_create("tapcel-fuzz", 0)) {
    path_ = tapcel::crt::Utf16FromUtf8("/proc/self/fd/" + std::to_string(fd_));
  }
  void Fill(const std::uint8_t* data, std::size_t size) {
    if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) {
      std::abort();
    }
  }
  const char16_t* path() const { return path_.c_str(); }

 private:
  int fd_;
  std::u16string path_;
};

void Check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// What a text becomes after a write and a read: a lone surrogate is written as U+FFFD.
std::u16string AfterWriting(const char16_t* text) {
  return tapcel::crt::Utf16FromUtf8(tapcel::crt::Utf8FromUtf16(text));
}

bool SameTexts(const ProgramEntry& a, const ProgramEntry& b) {
  return std::u16string(a.name) == b.name && std::u16string(a.path) == b.path &&
         std::u16string(a.param) == b.param;
}

bool SameAfterWriting(const ProgramEntry& written, const ProgramEntry& read) {
  return AfterWriting(written.name) == read.name && AfterWriting(written.path) == read.path &&
         AfterWriting(written.param) == read.param;
}

// Writes the entries and, when given, an unread rest, as the settings editor saves.
void Save(const char16_t* path, const std::vector<ProgramEntry>& entries, const ReadStop* rest) {
  crt::FILE* file = crt::_wfopen(path, u"w");
  Check(file != nullptr);
  for (const ProgramEntry& entry : entries) {
    WriteEntryLines(file, entry);
  }
  if (rest) {
    Check(WriteUnreadRest(file, *rest));
  }
  Check(crt::fclose(file) == 0);
}

// The rest of a stopped read, made later, holds the entries after the first, and with a limit
// as many of them.
void CheckRest(const ReadStop& stop, const std::vector<ProgramEntry>& all, std::size_t first) {
  const std::vector<ProgramEntry> rest = ReadProgramListRest(stop, static_cast<int>(first));
  Check(first + rest.size() == all.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    Check(SameTexts(rest[i], all[first + i]));
  }
  const std::vector<ProgramEntry> some = ReadProgramListRest(stop, static_cast<int>(first), 9);
  Check(some.size() == std::min<std::size_t>(rest.size(), 9));
  for (std::size_t i = 0; i < some.size(); ++i) {
    Check(SameTexts(some[i], rest[i]));
  }
}

void CheckLimitedRead(const char16_t* path, const std::vector<ProgramEntry>& all) {
  ReadStop stop;
  std::vector<ProgramEntry> shown = ReadProgramListFrom(path, kSettingsEntryLimit, &stop);
  std::size_t limit = kSettingsEntryLimit;
  Check(shown.size() == std::min(all.size(), limit));
  Check(stop.stopped == (all.size() > limit));
  Check(stop.stopped || stop.rest.empty());
  Check(!stop.stopped || stop.rest.starts_with(u"[prog]"));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    Check(SameTexts(shown[i], all[i]));
  }
  CheckRest(stop, all, shown.size());
}

void CheckRoundTrips(const char16_t* input, const char16_t* scratch,
                     const std::vector<ProgramEntry>& all) {
  Save(scratch, all, nullptr);
  std::vector<ProgramEntry> again = ReadProgramListFrom(scratch);
  Check(again.size() == all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    Check(SameAfterWriting(all[i], again[i]));
  }
  // A save after a limited read keeps every entry of the file.
  ReadStop stop;
  Save(scratch, ReadProgramListFrom(input, kSettingsEntryLimit, &stop), &stop);
  again = ReadProgramListFrom(scratch);
  Check(again.size() == all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    Check(SameAfterWriting(all[i], again[i]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile input;
  static MemoryFile scratch;
  input.Fill(data, size);
  std::vector<ProgramEntry> all = ReadProgramListFrom(input.path());
  for (const ProgramEntry& entry : all) {
    Check(entry.iconIndex == -1);
  }
  CheckLimitedRead(input.path(), all);
  ReadStop none;
  Check(ReadProgramListFrom(input.path(), 0, &none).empty());
  Check(none.stopped == !all.empty());
  CheckRest(none, all, 0);  // a read stopped at once keeps the whole list as its rest
  CheckRoundTrips(input.path(), scratch.path(), all);
  return 0;
}
