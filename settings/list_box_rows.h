// The entry list box as the rows the list operations work on.
#pragma once

#include "platform/user/user.h"
#include "settings/rows.h"

class ListBoxRows : public Rows {
 public:
  explicit ListBoxRows(HWND listBox) : listBox_(listBox) {}

  int Count() const override;
  int Selected() const override;
  std::u16string Text(int row) const override;
  void Delete(int row) override;
  void Insert(int row, const std::u16string& text) override;
  void Append(const std::u16string& text) override;
  void Select(int row) override;

 private:
  HWND listBox_;
};
