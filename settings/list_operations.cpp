#include "settings/list_operations.h"

#include <algorithm>

#include "settings/entry_store.h"

namespace {

void CopyCut(char16_t (&field)[kEntryTextSize], const std::u16string& text) {
  const std::size_t length = std::min(text.size(), kEntryTextSize - 1);
  text.copy(field, length);
  field[length] = 0;
}

// Moves the selected row to row to, selecting it there.
void MoveSelectedTo(Rows& rows, int selected, int to) {
  const std::u16string text = rows.Text(selected);
  rows.Delete(selected);
  rows.Insert(to, text);
  rows.Select(to);
}

bool OtherEntryBears(const char16_t* name, int except) {
  for (int i = 0; i < EntryStore::Count(); ++i) {
    if (i != except && std::u16string_view(EntryStore::At(i)->name) == name) {
      return true;
    }
  }
  return false;
}

}  // namespace

ProgramEntry MakeEntry(const EntryFields& fields) {
  ProgramEntry entry;
  CopyCut(entry.name, fields.name);
  CopyCut(entry.path, fields.path);
  CopyCut(entry.param, fields.param);
  return entry;
}

int EntryIndexOfRow(const Rows& rows, int row) {
  if (row < 0 || row >= rows.Count()) {
    return -1;
  }
  const std::u16string name = rows.Text(row);
  int occurrence = 0;
  for (int above = 0; above < row; ++above) {
    occurrence += rows.Text(above) == name ? 1 : 0;
  }
  return EntryStore::FindByName(name.c_str(), occurrence);
}

void MoveUp(Rows& rows) {
  const int selected = rows.Selected();
  if (selected <= 0) {
    return;
  }
  MoveSelectedTo(rows, selected, selected - 1);
}

// The device compares with the store's count; the rows' count is the same while every row
// has its entry, and stays right when one has not.
void MoveDown(Rows& rows) {
  const int selected = rows.Selected();
  if (selected < 0 || selected >= rows.Count() - 1) {
    return;
  }
  MoveSelectedTo(rows, selected, selected + 1);
}

void MoveToEnd(Rows& rows) {
  const int selected = rows.Selected();
  if (selected < 0) {
    return;
  }
  const std::u16string text = rows.Text(selected);
  rows.Delete(selected);
  rows.Append(text);
}

void DeleteSelected(Rows& rows) {
  const int selected = rows.Selected();
  if (selected < 0) {
    return;
  }
  const int entry = EntryIndexOfRow(rows, selected);
  rows.Delete(selected);
  delete EntryStore::RemoveAt(entry);
}

CommitResult AddEntry(Rows& rows, const EntryFields& fields) {
  const ProgramEntry entry = MakeEntry(fields);
  if (EntryStore::FindByName(entry.name) >= 0) {
    return CommitResult::kDuplicateName;
  }
  rows.Append(entry.name);
  EntryStore::Push(new ProgramEntry(entry));
  return CommitResult::kCommitted;
}

CommitResult EditEntry(Rows& rows, const EntryFields& fields) {
  const int selected = rows.Selected();
  if (selected < 0) {
    return CommitResult::kCommitted;  // nothing to replace: the dialog closes unchanged
  }
  const ProgramEntry entry = MakeEntry(fields);
  const std::u16string oldName = rows.Text(selected);
  const int edited = EntryIndexOfRow(rows, selected);
  const bool keepsName = oldName == entry.name;
  // Keeping the name is always allowed, also where a hand-edited file gave it to others too.
  if (!keepsName && OtherEntryBears(entry.name, edited)) {
    return CommitResult::kDuplicateName;
  }
  rows.Delete(selected);
  rows.Insert(selected, entry.name);
  if (keepsName && edited >= 0 && EntryStore::FindByName(entry.name, 1) >= 0) {
    // Rows of a repeated name stand for its entries by rank, so this one keeps its place in
    // the store; moved to the end it would swap with a later namesake.
    *EntryStore::At(edited) = entry;
    return CommitResult::kCommitted;
  }
  delete EntryStore::RemoveAt(edited);
  EntryStore::Push(new ProgramEntry(entry));
  return CommitResult::kCommitted;
}

std::vector<const ProgramEntry*> EntriesInDisplayOrder(const Rows& rows) {
  std::vector<const ProgramEntry*> entries;
  for (int row = 0; row < rows.Count(); ++row) {
    if (const ProgramEntry* entry = EntryStore::At(EntryIndexOfRow(rows, row))) {
      entries.push_back(entry);
    }
  }
  return entries;
}
