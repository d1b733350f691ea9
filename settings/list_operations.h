// The list operations of the main window and the two commits of the entry dialog, as rules
// over the rows and the store. A row stands for an entry by name: the k-th row bearing a name
// stands for the k-th entry of that name in store order, so a file that repeats a name still
// gives every entry its own row.
#pragma once

#include <vector>

#include "programlist/program_entry.h"
#include "settings/rows.h"

// The store index of the entry that row stands for, or -1 when none bears its name.
int EntryIndexOfRow(const Rows& rows, int row);

void MoveUp(Rows& rows);
void MoveDown(Rows& rows);
void MoveToEnd(Rows& rows);
void DeleteSelected(Rows& rows);

// The texts a commit reads from the dialog's three fields.
struct EntryFields {
  std::u16string name;
  std::u16string path;
  std::u16string param;
};

enum class CommitResult { kCommitted, kDuplicateName };

// Appends a row and an entry, unless another entry bears the name.
CommitResult AddEntry(Rows& rows, const EntryFields& fields);
// Replaces the selected row's entry, unless another entry bears the new name. The row keeps
// its place and nothing is selected afterwards.
CommitResult EditEntry(Rows& rows, const EntryFields& fields);

// The entries to save, one per row in display order; a row without an entry gives none.
std::vector<const ProgramEntry*> EntriesInDisplayOrder(const Rows& rows);

// Each field cut to what its record holds (99 units).
ProgramEntry MakeEntry(const EntryFields& fields);
