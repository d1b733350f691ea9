#include "launcher/selection_rules.h"

namespace tapcel_es {
namespace {

constexpr unsigned kKanaKey = 0x15;
constexpr unsigned kLeft = 0x25;
constexpr unsigned kUp = 0x26;
constexpr unsigned kRight = 0x27;
constexpr unsigned kDown = 0x28;
constexpr unsigned kZero = 0x30;

// Digit keys 1 to 9 choose the cell of their number, and so do the nine keys that carry the
// heads of the kana rows (JIS layout) after the kana key. Two digit keys carry a kana row head
// too (3: あ, 7: や), so after the kana key they choose that row's cell instead.
struct CellKey {
  unsigned virtualKey;
  int cellWithoutPrefix;  // -1: the key does nothing without the prefix
  int cellWithPrefix;
};
constexpr CellKey kCellKeys[] = {
    {'1', 0, 0},  {'2', 1, 1},  {'3', 2, 0},  {'4', 3, 3},  {'5', 4, 4},  {'6', 5, 5},
    {'7', 6, 7},  {'8', 7, 7},  {'9', 8, 8},  {'F', -1, 5}, {'J', -1, 6}, {'O', -1, 8},
    {'Q', -1, 3}, {'T', -1, 1}, {'U', -1, 4}, {'X', -1, 2},
};

// Each arrow wraps inside the selected cell's row or column.
constexpr int kLastColumn = kGridColumns - 1;
constexpr int kLastRow = kGridRows - 1;

int MoveLeft(int cell) {
  return cell % kGridColumns > 0 ? cell - 1 : cell + kLastColumn;
}
int MoveRight(int cell) {
  return cell % kGridColumns < kLastColumn ? cell + 1 : cell - kLastColumn;
}
int MoveUp(int cell) {
  return cell / kGridColumns > 0 ? cell - kGridColumns : cell + kLastRow * kGridColumns;
}
int MoveDown(int cell) {
  return cell / kGridColumns < kLastRow ? cell + kGridColumns : cell - kLastRow * kGridColumns;
}

Step Arrow(Selection selection, int (*move)(int)) {
  selection.cell = move(selection.cell);
  selection.prefix = false;
  return {selection, Output::Redraw};
}

// A key that chooses a cell launches its entry. A cell without one starts nothing; it is
// redrawn instead, so the highlight and the name bar follow the key at once.
Step ChooseCell(Selection selection, int cell, int entryCount) {
  selection.prefix = false;
  selection.cell = cell;
  return {selection, SelectedCellHasEntry(selection, entryCount) ? Output::Launch : Output::Redraw};
}

const CellKey* FindCellKey(unsigned virtualKey) {
  for (const CellKey& key : kCellKeys) {
    if (key.virtualKey == virtualKey) {
      return &key;
    }
  }
  return nullptr;
}

}  // namespace

int LastPage(int entryCount) {
  return entryCount >= 1 ? (entryCount - 1) / kCellsPerPage : 0;
}

bool SelectedCellHasEntry(const Selection& selection, int entryCount) {
  return selection.page * kCellsPerPage + selection.cell < entryCount;
}

Step ApplyKeyRelease(const Selection& selection, unsigned virtualKey, int entryCount) {
  switch (virtualKey) {
    case kKanaKey: {
      Selection next = selection;
      next.prefix = true;
      return {next, Output::None};
    }
    case kLeft:
      return Arrow(selection, MoveLeft);
    case kRight:
      return Arrow(selection, MoveRight);
    case kUp:
      return Arrow(selection, MoveUp);
    case kDown:
      return Arrow(selection, MoveDown);
    case kZero:
      return {selection, Output::Close};
    default:
      break;
  }
  const CellKey* key = FindCellKey(virtualKey);
  const int cell = key == nullptr     ? -1
                   : selection.prefix ? key->cellWithPrefix
                                      : key->cellWithoutPrefix;
  if (cell >= 0) {
    return ChooseCell(selection, cell, entryCount);
  }
  Selection next = selection;
  next.prefix = false;
  return {next, Output::None};
}

Step ApplyPreviousPage(const Selection& selection, int entryCount) {
  Selection next = selection;
  next.page = selection.page > 0 ? selection.page - 1 : LastPage(entryCount);
  return {next, Output::Redraw};
}

Step ApplyNextPage(const Selection& selection, int entryCount) {
  Selection next = selection;
  next.page = (selection.page + 1) * kCellsPerPage < entryCount ? selection.page + 1 : 0;
  return {next, Output::Redraw};
}

}  // namespace tapcel_es
