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

// Gathers entries in fixed chunks and hands them over in one vector of the exact size: a
// growing vector of large records would copy and touch about twice the memory.
class EntryCollector {
 public:
  static constexpr std::size_t kChunk = 64;

  ProgramEntry& Add() {
    if (chunks_.empty() || chunks_.back().size() == kChunk) {
      chunks_.emplace_back().reserve(kChunk);
    }
    ++count_;
    return chunks_.back().emplace_back();
  }
  ProgramEntry* Last() { return count_ ? &chunks_.back().back() : nullptr; }
  std::size_t size() const { return count_; }

  std::vector<ProgramEntry> Take() {
    std::vector<ProgramEntry> entries;
    entries.reserve(count_);
    for (const std::vector<ProgramEntry>& chunk : chunks_) {
      entries.insert(entries.end(), chunk.begin(), chunk.end());
    }
    return entries;
  }

 private:
  std::vector<std::vector<ProgramEntry>> chunks_;
  std::size_t count_ = 0;
};

bool LimitReached(int limit, std::size_t made) {
  return limit >= 0 && made >= static_cast<std::size_t>(limit);  // any negative limit is none
}

void ReadLines(crt::FILE* file, int limit, ReadStop* stop, EntryCollector& entries) {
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
      entries.Add();
    } else if (classified.kind != LineKind::Other && entries.size() > 0) {
      TakeValue(FieldOf(*entries.Last(), classified.kind), classified.value);
    }
  }
}

}  // namespace

std::vector<ProgramEntry> ReadProgramListFrom(const char16_t* path, int limit, ReadStop* stop) {
  if (stop) {
    *stop = ReadStop{};
  }
  crt::FILE* file = crt::_wfopen(path, u"r");
  if (!file) {
    return {};
  }
  // Left open by the platform: memory running out ends the reading with the entries made (or
  // none, when not even the result fits).
  EntryCollector collected;
  try {
    ReadLines(file, limit, stop, collected);
  } catch (const std::bad_alloc&) {
  }
  crt::fclose(file);
  try {
    return collected.Take();
  } catch (const std::bad_alloc&) {
    return {};
  }
}

std::vector<ProgramEntry> ReadProgramList(int limit, ReadStop* stop) {
  std::u16string path = ProgramListPath();
  return ReadProgramListFrom(path.c_str(), limit, stop);
}
