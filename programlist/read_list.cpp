// Reading the program list file: one line (or one 199-unit piece of a longer line) at a time,
// each classified by how it begins.
#include <new>

#include "programlist/line_rules.h"
#include "programlist/program_list.h"

namespace {

constexpr std::size_t kRestChunk = 4096;

// The stopping header line and everything after it, read again from the line's start so that
// units fgetws does not hand over (after a zero unit) are kept too.
void KeepUnreadRest(crt::FILE* file, long lineStart, ReadStop& stop) {
  stop.stopped = true;
  stop.byteOffset = lineStart;
  if (crt::fseek(file, lineStart, 0) != 0) {
    return;
  }
  char16_t chunk[kRestChunk];
  while (std::size_t got = crt::ReadUnits(file, chunk, kRestChunk)) {
    stop.rest.append(chunk, got);
  }
}

bool LimitReached(int limit, std::size_t made) {
  return limit >= 0 && made >= static_cast<std::size_t>(limit);  // any negative limit is none
}

void ReadLines(crt::FILE* file, int limit, ReadStop* stop, std::vector<ProgramEntry>& entries) {
  char16_t line[kLineBound];
  for (;;) {
    long lineStart = crt::ftell(file);
    if (!crt::fgetws(line, kLineBound, file)) {
      return;
    }
    ClassifiedLine classified = ClassifyLine(line);
    if (classified.kind == LineKind::Header) {
      if (LimitReached(limit, entries.size())) {
        if (stop) {
          KeepUnreadRest(file, lineStart, *stop);
        }
        return;
      }
      entries.emplace_back();
    } else if (classified.kind != LineKind::Other && !entries.empty()) {
      TakeValue(FieldOf(entries.back(), classified.kind), classified.value);
    }
  }
}

}  // namespace

std::vector<ProgramEntry> ReadProgramListFrom(const char16_t* path, int limit, ReadStop* stop) {
  if (stop) {
    *stop = ReadStop{};
  }
  std::vector<ProgramEntry> entries;
  crt::FILE* file = crt::_wfopen(path, u"r");
  if (!file) {
    return entries;
  }
  // Left open by the platform: memory running out ends the reading with the entries made.
  try {
    ReadLines(file, limit, stop, entries);
  } catch (const std::bad_alloc&) {
  }
  crt::fclose(file);
  return entries;
}

std::vector<ProgramEntry> ReadProgramList(int limit, ReadStop* stop) {
  std::u16string path = ProgramListPath();
  return ReadProgramListFrom(path.c_str(), limit, stop);
}
