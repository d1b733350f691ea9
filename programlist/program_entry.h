// One entry of the program list, the same record in both programs.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kEntryTextSize = 100;  // 99 units and the terminating zero

struct ProgramEntry {
  char16_t name[kEntryTextSize] = {};
  char16_t path[kEntryTextSize] = {};
  char16_t param[kEntryTextSize] = {};
  std::int32_t iconIndex = -1;  // the launcher's image list index; -1 for none
  // The file's value was longer than the field and is held cut: it names another file or
  // other parameters than the file does, so the entry is not to be started. A name that is
  // cut only shows shorter, so it has no mark.
  bool pathCut = false;
  bool paramCut = false;
};
