// The lines of the program list file, shared by the reader and the writer: the header line that
// opens an entry and the keys of the lines that fill its three texts.
#pragma once

#include <string_view>

#include "programlist/program_entry.h"

inline constexpr std::u16string_view kHeaderLine = u"[prog]";

struct FieldKey {
  std::u16string_view key;  // a literal, so zero-terminated
  char16_t (ProgramEntry::*text)[kEntryTextSize];
  bool ProgramEntry::*cut;  // where the reader marks a value too long for the field; or null
};

// In the order the writer writes them; the reader takes them in any order.
inline constexpr FieldKey kFieldKeys[] = {
    {u"name=", &ProgramEntry::name, nullptr},
    {u"path=", &ProgramEntry::path, &ProgramEntry::pathCut},
    {u"param=", &ProgramEntry::param, &ProgramEntry::paramCut},
};
