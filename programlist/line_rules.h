// How one line of the program list file is recognised and what a key line puts in its field:
// pure rules, no file.
#pragma once

#include "programlist/program_entry.h"

enum class LineKind { Header, Name, Path, Param, Other };

struct ClassifiedLine {
  LineKind kind;
  const char16_t* value;  // for a key line, the text after the key; otherwise null
};

// Compares the line's first units with "[prog]", "name=", "path=", "param=", in that order:
// case-sensitive, nothing trimmed.
ClassifiedLine ClassifyLine(const char16_t* line);

// The field of entry that a key line of this kind fills; null for the other kinds.
char16_t* FieldOf(ProgramEntry& entry, LineKind kind);

// Copies value into field, dropping one final line feed and nothing else. A value longer than
// 99 units is cut to 99, or 98 where the cut would split a surrogate pair.
void TakeValue(char16_t* field, const char16_t* value);
