/*
 * Keeps the entries behind static methods that share one array of pointers and its count. Push
 * grows the array by one slot, RemoveAt closes the gap it leaves, and Clear releases entries and
 * array together. An index from Push or FindByName therefore holds only until an earlier entry is
 * removed.
 */
#include "settings/entry_store.h"

#include <cstdlib>
#include <cstring>

#include "platform/crt/crt.h"

namespace {

// The one store of the process: an array of owned entries whose capacity is its count.
struct StoreArray {
  ProgramEntry** entries = nullptr;
  int count = 0;
};

StoreArray& Store() {
  static StoreArray store;
  return store;
}

bool NamesEqual(const ProgramEntry& entry, const char16_t* name) {
  return crt::wcscmp(entry.name, name == nullptr ? u"" : name) == 0;
}

}  // namespace

int EntryStore::Count() {
  return Store().count;
}

ProgramEntry* EntryStore::At(int index) {
  StoreArray& store = Store();
  if (index < 0 || index >= store.count) {
    return nullptr;
  }
  return store.entries[index];
}

int EntryStore::Push(ProgramEntry* entry) {
  StoreArray& store = Store();
  auto** grown = static_cast<ProgramEntry**>(std::realloc(
      store.entries, sizeof(ProgramEntry*) * static_cast<std::size_t>(store.count + 1)));
  if (grown == nullptr) {
    // The platform leaves running out of memory open: the entry is released, not kept.
    delete entry;
    return -1;
  }
  // Assigned only after the null check: a failed realloc leaves the old array valid, so the store
  // keeps its entries.
  store.entries = grown;
  store.entries[store.count] = entry;
  return store.count++;
}

ProgramEntry* EntryStore::RemoveAt(int index) {
  StoreArray& store = Store();
  if (index < 0 || index >= store.count) {
    return nullptr;
  }
  ProgramEntry* entry = store.entries[index];
  // Removing index 1 of 4 moves two pointers down; for the last index nothing moves.
  std::memmove(store.entries + index, store.entries + index + 1,
               sizeof(ProgramEntry*) * static_cast<std::size_t>(store.count - index - 1));
  store.count--;
  if (store.count == 0) {
    std::free(store.entries);
    store.entries = nullptr;
  }
  return entry;
}

int EntryStore::FindByName(const char16_t* name) {
  return FindByName(name, 0);
}

int EntryStore::FindByName(const char16_t* name, int occurrence) {
  StoreArray& store = Store();
  for (int i = 0; i < store.count; ++i) {
    // The name is tested first, so only a namesake lowers occurrence: in A, B, A, asking for A
    // with 1 gives index 2.
    if (NamesEqual(*store.entries[i], name) && occurrence-- == 0) {
      return i;
    }
  }
  return -1;
}

void EntryStore::Clear() {
  StoreArray& store = Store();
  for (int i = 0; i < store.count; ++i) {
    delete store.entries[i];
  }
  std::free(store.entries);
  store = StoreArray{};
}
