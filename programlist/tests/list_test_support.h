// Entries written as short literals, so that tables of cases stay readable.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/crt/utf.h"
#include "programlist/program_list.h"

struct Texts {
  std::u16string name, path, param;
  bool operator==(const Texts&) const = default;
};

inline void PrintTo(const Texts& t, std::ostream* out) {
  using tapcel::crt::Utf8FromUtf16;
  *out << "{" << Utf8FromUtf16(t.name) << " | " << Utf8FromUtf16(t.path) << " | "
       << Utf8FromUtf16(t.param) << "}";
}

inline std::vector<Texts> TextsOf(const std::vector<ProgramEntry>& entries) {
  std::vector<Texts> texts;
  for (const ProgramEntry& e : entries) {
    texts.push_back({e.name, e.path, e.param});
  }
  return texts;
}

inline ProgramEntry EntryOf(const Texts& t) {
  ProgramEntry entry;
  crt::CopyTruncated(entry.name, kEntryTextSize, t.name.c_str());
  crt::CopyTruncated(entry.path, kEntryTextSize, t.path.c_str());
  crt::CopyTruncated(entry.param, kEntryTextSize, t.param.c_str());
  return entry;
}

// count groups as the settings editor writes them, named e1, e2, ...
inline std::string Groups(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += "[prog]\nname=e" + std::to_string(i) + "\npath=/p\nparam=\n";
  }
  return text;
}
