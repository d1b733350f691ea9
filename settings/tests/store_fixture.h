// Tests of the settings rules start and end with an empty process-wide store.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crt/utf.h"
#include "settings/entry_store.h"
#include "settings/list_operations.h"

struct NamePath {
  std::u16string name;
  std::u16string path;
  bool operator==(const NamePath&) const = default;
};

inline void PrintTo(const NamePath& e, std::ostream* out) {
  *out << tapcel::crt::Utf8FromUtf16(e.name) << ":" << tapcel::crt::Utf8FromUtf16(e.path);
}

class StoreTest : public testing::Test {
 protected:
  void SetUp() override { EntryStore::Clear(); }
  void TearDown() override { EntryStore::Clear(); }

  static void Fill(const std::vector<NamePath>& entries) {
    for (const NamePath& e : entries) {
      EntryStore::Push(new ProgramEntry(MakeEntry({e.name, e.path, u""})));
    }
  }
  // Entries whose path is their name in lower case, enough to tell them apart.
  static void FillNames(const std::vector<std::u16string>& names) {
    for (const std::u16string& name : names) {
      std::u16string path(1, u'/');
      path.append(name);  // not u"/" + name, which GCC 12 misreads as an overlapping copy
      Fill({{name, path}});
    }
  }
  static std::vector<NamePath> Stored() {
    std::vector<NamePath> entries;
    for (int i = 0; i < EntryStore::Count(); ++i) {
      entries.push_back({EntryStore::At(i)->name, EntryStore::At(i)->path});
    }
    return entries;
  }
  static std::vector<std::u16string> StoredNames() {
    std::vector<std::u16string> names;
    for (const NamePath& e : Stored()) {
      names.push_back(e.name);
    }
    return names;
  }
};
