// Reading the program list file: one line (or one 199-unit piece of a longer line) at a time,
// each classified by how it begins.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/crt/utf.h"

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

// Counts the lines that begin with the header bytes in a UTF-8 file, so the result can be
// made once at its final size: the records are large (600 bytes each), and gathering them in
// pieces and copying them over touches twice the memory. A file in another encoding counts 0.
std::size_t CountHeaderLines(const char16_t* path) {
  std::FILE* raw = std::fopen(crt::Utf8FromUtf16(path).c_str(), "rb");
  if (raw == nullptr) {
    return 0;
  }
  static constexpr char kHeader[] = "[prog]";
  constexpr int kHeaderSize = sizeof kHeader - 1;
  std::size_t count = 0;
  int matched = 0;  // header bytes matched since the last line start; -1 away from one
  char block[1 << 14];
  while (std::size_t got = std::fread(block, 1, sizeof block, raw)) {
    const char* p = block;
    const char* const end = block + got;
    while (p < end) {
      if (matched >= 0) {
        while (p < end && matched < kHeaderSize && *p == kHeader[matched]) {
          ++p;
          ++matched;
        }
        if (matched == kHeaderSize) {
          ++count;
        } else if (p == end) {
          break;  // the block ends inside a possible header: go on in the next one
        }
        matched = -1;
      }
      const void* lineFeed = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
      if (lineFeed == nullptr) {
        break;
      }
      p = static_cast<const char*>(lineFeed) + 1;
      matched = 0;
    }
  }
  std::fclose(raw);
  return count;
}

// Gathers the entries: straight into the result while the counted room lasts, then in fixed
// chunks (a file whose count was off, or one in UTF-16), joined at the end.
class EntryCollector {
 public:
  static constexpr std::size_t kChunk = 64;

  explicit EntryCollector(std::size_t expected) { direct_.reserve(expected); }

  ProgramEntry& Add() {
    ++count_;
    if (chunks_.empty() && direct_.size() < direct_.capacity()) {
      return direct_.emplace_back();
    }
    if (chunks_.empty() || chunks_.back().size() == kChunk) {
      chunks_.emplace_back().reserve(kChunk);
    }
    return chunks_.back().emplace_back();
  }
  ProgramEntry* Last() {
    if (count_ == 0) {
      return nullptr;
    }
    return chunks_.empty() ? &direct_.back() : &chunks_.back().back();
  }
  std::size_t size() const { return count_; }

  std::vector<ProgramEntry> Take() {
    if (chunks_.empty()) {
      return std::move(direct_);
    }
    std::vector<ProgramEntry> entries;
    entries.reserve(count_);
    entries.insert(entries.end(), direct_.begin(), direct_.end());
    for (const std::vector<ProgramEntry>& chunk : chunks_) {
      entries.insert(entries.end(), chunk.begin(), chunk.end());
    }
    return entries;
  }

 private:
  std::vector<ProgramEntry> direct_;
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
  std::size_t expected = CountHeaderLines(path);
  if (limit >= 0) {
    expected = std::min(expected, static_cast<std::size_t>(limit));
  }
  EntryCollector collected(0);
  try {
    collected = EntryCollector(expected);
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
