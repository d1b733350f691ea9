/*
 * Carries out each row operation by messages sent straight to the list box. No row is cached here,
 * so every call sees the box as it stands.
 */
#include "settings/list_box_rows.h"

#include "programlist/program_entry.h"

int ListBoxRows::Count() const {
  return static_cast<int>(SendMessageW(listBox_, LB_GETCOUNT, 0, 0));
}

// LB_ERR, which is -1, comes back when no row is selected; callers test for below 0.
int ListBoxRows::Selected() const {
  return static_cast<int>(SendMessageW(listBox_, LB_GETCURSEL, 0, 0));
}

// Row texts are entry names, so the name's buffer holds any of them.
std::u16string ListBoxRows::Text(int row) const {
  // LB_GETTEXT is not told the buffer's size, so the length is checked first: the terminating zero
  // needs a unit too.
  if (SendMessageW(listBox_, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0) >=
      static_cast<LRESULT>(kEntryTextSize)) {
    return {};
  }
  char16_t text[kEntryTextSize] = {};
  SendMessageW(listBox_, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
  return text;
}

void ListBoxRows::Delete(int row) {
  SendMessageW(listBox_, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
}

void ListBoxRows::Insert(int row, const std::u16string& text) {
  SendMessageW(listBox_, LB_INSERTSTRING, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(text.c_str()));
}

void ListBoxRows::Append(const std::u16string& text) {
  SendMessageW(listBox_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ListBoxRows::Select(int row) {
  SendMessageW(listBox_, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}
