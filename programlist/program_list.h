// The program list file, tapcel.ini: where it lies, reading it into entries, and the lines
// written for one entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crt/crt.h"
#include "programlist/program_entry.h"

inline constexpr int kNoEntryLimit = -1;
inline constexpr int kSettingsEntryLimit = 36;
// The most entries any read keeps: far above a real list, and it bounds what a list of header
// lines alone can cost in memory (each entry is a fixed-size record).
inline constexpr int kMaxListEntries = 100000;
// The largest list file read: that many entries with every text at its longest take less than
// half of it. A bigger file is no list (a runaway or sparse file would hold the start for
// minutes) and reads as a missing one.
inline constexpr std::uintmax_t kMaxListFileBytes = std::uintmax_t{256} << 20;
inline constexpr std::size_t kListPathSize = 256;  // 255 units and the terminating zero
inline constexpr int kLineBound = 200;             // one read takes at most 199 units

// Where a limited read stopped: at the header line that would have made one entry more than
// the limit. The unread rest, from that header line to the end of the file, comes as text, so
// that a save can write it back unchanged after the entries it shows.
struct PendingListRead;  // the open file of a read that stopped, to go on with later
struct ReadStop {
  bool stopped = false;
  std::u16string rest;  // that header line and everything after it, zero units included
  // Instead of rest, after ReadProgramListFirst: the file still open where the read stopped.
  std::shared_ptr<PendingListRead> pending;
};

// The list file's path for an executable path: the executable's folder (up to and with its last
// '/'; with none, nothing is cut) and "tapcel.ini". Empty when the executable path is empty or
// the result would not fit in kListPathSize units with its zero.
std::u16string ProgramListPathFor(std::u16string_view executablePath);

// Where the list is read from and where a save writes it. Beside the executable when the user
// may write its folder (a portable copy, a build folder) or the list there (one given to this
// user, which a save rewrites in place); otherwise the user's own list,
// $XDG_CONFIG_HOME/tapcel/tapcel.ini (else ~/.config/tapcel/tapcel.ini). While that file does
// not exist, the list beside the executable is read (a default that a package provides) and a
// save makes the user's file. Both programs ask this one rule, so they always meet in one file.
struct ProgramListPlace {
  std::u16string read;  // empty: no list to read
  std::u16string save;  // empty: nowhere to save
};

// What the rule needs to know of the system, so that it can be tested by a table.
struct ListPlaceFacts {
  bool besideWritable = false;  // the user may replace the list beside: its folder or the file
  std::u16string userList;      // the user's own list path; empty when there is no usable home
  bool userListExists = false;
};

ProgramListPlace ProgramListPlaceFor(std::u16string_view executablePath,
                                     const ListPlaceFacts& facts);

// The user's own list path from the environment: an absolute XDG_CONFIG_HOME, else an absolute
// HOME with .config; empty when neither is usable or the path would not fit kListPathSize.
std::u16string UserProgramListPath();

// The rule above for the running executable and the user who runs it.
ProgramListPlace ProgramListPlaceNow();

// The list file both programs read: ProgramListPlaceNow().read.
std::u16string ProgramListPath();

// The entries of the file at path in file order; an empty list when it cannot be opened, is no
// regular file (a FIFO, a device) or is larger than kMaxListFileBytes.
// A limit of n stops reading at the (n+1)th header line; stop, when given, tells where. Past
// kMaxListEntries, or when memory runs out, the entries found so far are kept and one line on
// standard error says so.
std::vector<ProgramEntry> ReadProgramListFrom(const char16_t* path, int limit = kNoEntryLimit,
                                              ReadStop* stop = nullptr);

// The same for the file at ProgramListPath().
std::vector<ProgramEntry> ReadProgramList(int limit = kNoEntryLimit, ReadStop* stop = nullptr);

// The entries of a stopped read's unread rest, taken up later as the read would have gone on:
// the file as it was, however it changed since. Up to limit entries, or with none at most
// kMaxListEntries with the entriesBefore read before it, with the same line on standard error
// past that bound or when memory runs out. Empty when the read did not stop. A rest kept as
// text may be read more than once: a read with a limit of 0 keeps the whole list as its rest;
// a rest kept as the open file (ReadProgramListFirst) is read once, from that file as it was
// opened (a list replaced since, as a save replaces it, is not seen).
std::vector<ProgramEntry> ReadProgramListRest(const ReadStop& stop, int entriesBefore,
                                              int limit = kNoEntryLimit);

// The first count entries of the file at ProgramListPath(). When more follow, stop keeps the
// file open where the read stopped, not its text: nothing past the first entries is read or
// decoded until ReadProgramListRest takes it up.
std::vector<ProgramEntry> ReadProgramListFirst(int count, ReadStop* stop);

// Writes one entry as its four lines: header, name, path, parameters.
void WriteEntryLines(crt::FILE* file, const ProgramEntry& entry);

// Writes the unread rest of a stopped read back as it was read; nothing when the read did not
// stop. Gives false when the write failed.
bool WriteUnreadRest(crt::FILE* file, const ReadStop& stop);
