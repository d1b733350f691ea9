/*
 * Keeps the selection on the same text while rows come and go: deleting row 1 moves selection 2 to
 * 1.
 */
#include "settings/rows.h"

void VectorRows::Delete(int row) {
  if (row < 0 || row >= Count()) {
    return;
  }
  texts_.erase(texts_.begin() + row);
  if (selected_ == row) {
    selected_ = -1;
  } else if (selected_ > row) {
    selected_--;
  }
}

void VectorRows::Insert(int row, const std::u16string& text) {
  if (row < 0 || row > Count()) {
    return;
  }
  texts_.insert(texts_.begin() + row, text);
  if (selected_ >= row) {
    selected_++;
  }
}
