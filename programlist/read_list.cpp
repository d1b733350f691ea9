// Reading the program list file in one pass over its decoded text: one line (or one 199-unit
// piece of a longer line) at a time, each piece classified by how it begins.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "platform/crt/utf.h"

#include "programlist/list_form.h"
#include "programlist/program_list.h"

namespace {

// What one read of the device's line bound hands over: up to its last unit but one.
constexpr std::size_t kPieceLength = kLineBound - 1;
constexpr std::size_t kWindowUnits = 32 * 1024;
constexpr std::size_t kFieldCount = std::size(kFieldKeys);

static_assert(std::endian::native == std::endian::little, "the first unit is the lowest lane");

// The first line feed among the units, four at a time; count when there is none.
std::size_t FindLineFeed(const char16_t* units, std::size_t count) {
  constexpr std::uint64_t kLanes = 0x0001000100010001ull;
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    std::uint64_t word;
    std::memcpy(&word, units + i, sizeof word);
    std::uint64_t x = word ^ (kLanes * u'\n');
    // A lane is marked where x was zero, or above such a lane: the lowest mark is exact.
    if (std::uint64_t marks = (x - kLanes) & ~x & (kLanes << 15)) {
      return i + static_cast<std::size_t>(std::countr_zero(marks)) / 16;
    }
  }
  while (i < count && units[i] != u'\n') {
    ++i;
  }
  return i;
}

}  // namespace

// Outside the unnamed namespace: a pending read, which the header names, holds one.
namespace list_reading {

// The decoded text of a file, a window at a time, cut into the pieces that the device's line
// reads give.
class PieceReader {
 public:
  explicit PieceReader(crt::FILE* file) : file_(file), units_(new char16_t[kWindowUnits]) {}
  // The same over text already decoded (the rest of a stopped read).
  explicit PieceReader(std::u16string_view text)
      : file_(nullptr), text_(text), units_(new char16_t[kWindowUnits]) {}

  // The next piece: up to and with a line feed, or kPieceLength units; empty at the end.
  // It stays valid until the next call.
  std::u16string_view Next() {
    if (end_ - at_ < kPieceLength && !atEnd_) {
      Refill();
    }
    const std::size_t room = std::min(kPieceLength, end_ - at_);
    const std::size_t lineFeed = FindLineFeed(units_.get() + at_, room);
    std::u16string_view piece(units_.get() + at_, lineFeed < room ? lineFeed + 1 : room);
    pieceStart_ = at_;
    at_ += piece.size();
    return piece;
  }

  // The last piece given and every unit after it, to the end of the file; room for expected
  // units is made at once, so that a long rest is not copied as it grows.
  std::u16string RestFromLastPiece(std::size_t expected) {
    std::u16string rest;
    try {
      rest.reserve(expected);
    } catch (const std::exception&) {
    }
    rest.assign(units_.get() + pieceStart_, end_ - pieceStart_);
    while (std::size_t got = Read(units_.get(), kWindowUnits)) {
      rest.append(units_.get(), got);
    }
    return rest;
  }

 private:
  void Refill() {
    std::memmove(units_.get(), units_.get() + at_, (end_ - at_) * sizeof(char16_t));
    end_ -= at_;
    at_ = 0;
    while (end_ < kWindowUnits) {
      std::size_t got = Read(units_.get() + end_, kWindowUnits - end_);
      if (got == 0) {
        atEnd_ = true;
        break;
      }
      end_ += got;
    }
  }

  std::size_t Read(char16_t* to, std::size_t room) {
    if (file_ != nullptr) {
      return crt::ReadUnits(file_, to, room);
    }
    const std::size_t got = std::min(room, text_.size());
    std::copy_n(text_.data(), got, to);
    text_.remove_prefix(got);
    return got;
  }

  crt::FILE* file_;
  std::u16string_view text_;  // what is left of the text, without a file
  std::unique_ptr<char16_t[]> units_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  std::size_t pieceStart_ = 0;
  bool atEnd_ = false;
};

}  // namespace list_reading

namespace {

using list_reading::PieceReader;

// The index in kFieldKeys of the key the piece begins with; kFieldCount for none. A zero unit
// inside a key never matches, as the keys hold none.
std::size_t FieldKeyOf(std::u16string_view piece) {
  std::size_t field = 0;
  while (field < kFieldCount && !piece.starts_with(kFieldKeys[field].key)) {
    ++field;
  }
  return field;
}

// A key line's value: what follows its key, up to a zero unit (where the device's line text
// ends), with one final line feed dropped and nothing else.
std::u16string_view ValueOf(std::u16string_view piece, std::size_t keyLength) {
  std::u16string_view value = piece.substr(keyLength);
  value = value.substr(0, value.find(u'\0'));
  if (!value.empty() && value.back() == u'\n') {
    value.remove_suffix(1);
  }
  return value;
}

// The entries found so far, their values gathered in one text: the records are large, so
// they are made only at the end, at once at their final size, rather than grown and copied.
class EntryGatherer {
 public:
  // Room for the values a file of that many bytes can hold (a unit takes at least one byte),
  // so that they are never copied as they grow; only the memory they fill is touched. Without
  // the room they grow as they go.
  void ExpectFileBytes(std::uintmax_t bytes) {
    try {
      values_.reserve(static_cast<std::size_t>(bytes));
    } catch (const std::exception&) {
    }
  }

  std::size_t size() const { return entries_.size(); }
  void Add() { entries_.emplace_back(); }

  // A later key line of the same kind replaces the value. Units past the field's size are
  // never kept; one more than fits is, so that the cut can tell a pair from a lone half.
  void Set(std::size_t field, std::u16string_view value) {
    value = value.substr(0, kEntryTextSize);
    const std::size_t offset = values_.size();
    values_.append(value);
    entries_.back().values[field] = {offset, value.size()};
  }

  std::vector<ProgramEntry> Make() const {
    std::vector<ProgramEntry> entries(entries_.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      for (std::size_t field = 0; field < kFieldCount; ++field) {
        const Span& value = entries_[i].values[field];
        // Left open by the platform: an overlong value (only a hand-edited file has one) is
        // cut, and the cut is marked, so that the launcher does not start what the cut names.
        const FieldKey& key = kFieldKeys[field];
        crt::CopyTruncated(entries[i].*key.text, kEntryTextSize, values_.data() + value.offset,
                           value.length);
        if (key.cut != nullptr) {
          entries[i].*key.cut = value.length >= kEntryTextSize;
        }
      }
    }
    return entries;
  }

 private:
  struct Span {
    std::size_t offset = 0;
    std::size_t length = 0;
  };
  struct Found {
    Span values[kFieldCount];
  };
  std::vector<Found> entries_;
  std::u16string values_;
};

bool LimitReached(int limit, std::size_t made) {
  return limit >= 0 && made >= static_cast<std::size_t>(limit);  // any negative limit is none
}

// Gives whether the walk stopped at the header line that would pass the limit.
bool WalkPieces(PieceReader& reader, int limit, EntryGatherer& found) {
  for (std::u16string_view piece = reader.Next(); !piece.empty(); piece = reader.Next()) {
    if (piece.starts_with(kHeaderLine)) {
      if (LimitReached(limit, found.size())) {
        return true;
      }
      found.Add();
    } else if (std::size_t field = FieldKeyOf(piece); field < kFieldCount && found.size() > 0) {
      found.Set(field, ValueOf(piece, kFieldKeys[field].key.size()));
    }
  }
  return false;
}

// The caller's limit, or the bound every read keeps when it has none or a larger one.
int EffectiveLimit(int limit) {
  return limit < 0 || limit > kMaxListEntries ? kMaxListEntries : limit;
}

}  // namespace

namespace {

// The list file opened for reading, with its size (0 when unknown); null when it does not open
// or is larger than a list may be.
crt::FILE* OpenListFile(const char16_t* path, std::uintmax_t& bytes) {
  crt::FILE* file = crt::_wfopen(path, u"r");
  if (file == nullptr) {
    return nullptr;
  }
  std::error_code noSize;
  bytes = std::filesystem::file_size(crt::Utf8FromUtf16(path), noSize);
  if (noSize) {
    bytes = 0;
  } else if (bytes > kMaxListFileBytes) {
    crt::fclose(file);
    return nullptr;
  }
  return file;
}

}  // namespace

struct PendingListRead {
  crt::FILE* file = nullptr;
  std::uintmax_t bytes = 0;  // the file's size, for the room its values take
  std::unique_ptr<list_reading::PieceReader> reader;
  bool taken = false;

  PendingListRead() = default;
  PendingListRead(const PendingListRead&) = delete;
  PendingListRead& operator=(const PendingListRead&) = delete;
  ~PendingListRead() {
    reader.reset();
    if (file != nullptr) {
      crt::fclose(file);
    }
  }
};

std::vector<ProgramEntry> ReadProgramListFrom(const char16_t* path, int limit, ReadStop* stop) {
  if (stop) {
    *stop = ReadStop{};
  }
  std::uintmax_t bytes = 0;
  crt::FILE* file = OpenListFile(path, bytes);
  if (!file) {
    return {};
  }
  // Left open by the platform: memory running out ends the reading with the entries found (or
  // none, when not even their records fit), and says so.
  EntryGatherer found;
  std::vector<ProgramEntry> entries;
  found.ExpectFileBytes(bytes);
  bool outOfMemory = false;
  try {
    PieceReader reader(file);
    if (WalkPieces(reader, EffectiveLimit(limit), found)) {
      if (EffectiveLimit(limit) != limit) {
        std::fprintf(stderr, "tapcel.ini: only the first %d entries are read\n", kMaxListEntries);
      } else if (stop) {
        stop->stopped = true;
        // A unit takes at least one byte of the file.
        stop->rest = reader.RestFromLastPiece(static_cast<std::size_t>(bytes));
      }
    }
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  crt::fclose(file);
  try {
    entries = found.Make();
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  if (outOfMemory) {
    std::fprintf(stderr, "tapcel.ini: not enough memory to read the whole list\n");
  }
  return entries;
}

std::vector<ProgramEntry> ReadProgramList(int limit, ReadStop* stop) {
  std::u16string path = ProgramListPath();
  return ReadProgramListFrom(path.c_str(), limit, stop);
}

std::vector<ProgramEntry> ReadProgramListRest(const ReadStop& stop, int entriesBefore, int limit) {
  if (!stop.stopped || (stop.pending && stop.pending->taken)) {
    return {};
  }
  const int bound = std::max(kMaxListEntries - std::max(entriesBefore, 0), 0);
  const bool limited = limit >= 0 && limit < bound;
  EntryGatherer found;
  found.ExpectFileBytes(stop.pending ? stop.pending->bytes : stop.rest.size());
  std::vector<ProgramEntry> entries;
  bool outOfMemory = false;
  try {
    bool passedBound = false;
    if (stop.pending) {
      // The read stopped at a header line, which it took and did not yet count.
      stop.pending->taken = true;
      if (!LimitReached(limited ? limit : bound, 0)) {
        found.Add();
        passedBound = WalkPieces(*stop.pending->reader, limited ? limit : bound, found);
      }
    } else {
      PieceReader reader{std::u16string_view(stop.rest)};
      passedBound = WalkPieces(reader, limited ? limit : bound, found);
    }
    if (passedBound && !limited) {
      std::fprintf(stderr, "tapcel.ini: only the first %d entries are read\n", kMaxListEntries);
    }
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  try {
    entries = found.Make();
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  if (outOfMemory) {
    std::fprintf(stderr, "tapcel.ini: not enough memory to read the whole list\n");
  }
  return entries;
}

std::vector<ProgramEntry> ReadProgramListFirst(int count, ReadStop* stop) {
  *stop = ReadStop{};
  const std::u16string path = ProgramListPath();
  auto pending = std::make_shared<PendingListRead>();
  pending->file = OpenListFile(path.c_str(), pending->bytes);
  if (pending->file == nullptr) {
    return {};
  }
  EntryGatherer found;
  std::vector<ProgramEntry> entries;
  try {
    pending->reader = std::make_unique<PieceReader>(pending->file);
    if (WalkPieces(*pending->reader, EffectiveLimit(count), found)) {
      stop->stopped = true;
      stop->pending = pending;
    }
    entries = found.Make();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "tapcel.ini: not enough memory to read the whole list\n");
  }
  return entries;
}
