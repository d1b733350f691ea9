// The settings editor's store of entries: owned records in insertion order (file order after
// loading, then every committed entry appended). It never follows the display order; the entry
// list box alone records that.
#pragma once

#include "programlist/program_entry.h"

class EntryStore {
 public:
  static int Count();
  // Null when index is below 0 or not below the count.
  static ProgramEntry* At(int index);
  // Takes ownership; gives the entry's index, the old count.
  static int Push(ProgramEntry* entry);
  // Hands the entry back to the caller, who releases it; null and no change when out of range.
  static ProgramEntry* RemoveAt(int index);
  // The first entry in store order whose name equals name exactly, or -1.
  static int FindByName(const char16_t* name);
  // The store index of the occurrence-th entry (0 first) named name, in store order, or -1.
  static int FindByName(const char16_t* name, int occurrence);
  // Releases every entry.
  static void Clear();
};
