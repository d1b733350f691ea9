// The launcher's selection, paging and launch rules: a pure function from (state, input, number
// of entries) to (new state, output), with no window code. The dialog feeds it its messages and
// carries out the output.
#pragma once

#include "launcher/layout.h"

namespace tapcel_es {

struct Selection {
  int page = 0;            // m_nPage
  int cell = kCentreCell;  // m_nSel, 0 to 8 row by row from the top left
  bool prefix = false;     // m_bPrefix, the kana prefix
};

enum class Output { None, Redraw, Launch, Close };

struct Step {
  Selection selection;
  Output output = Output::None;
};

// The last page: (N - 1) div 9 for a list of at least one entry, 0 for an empty one.
int LastPage(int entryCount);
// True when the cell of the selection on its page shows an entry.
bool SelectedCellHasEntry(const Selection& selection, int entryCount);

// A key release (WM_KEYUP) with its virtual-key code.
Step ApplyKeyRelease(const Selection& selection, unsigned virtualKey, int entryCount);
// The soft keys: "前のページ" and "次のページ".
Step ApplyPreviousPage(const Selection& selection, int entryCount);
Step ApplyNextPage(const Selection& selection, int entryCount);

}  // namespace tapcel_es
