// Where the open-file dialog's controls lie in its client area, for any size it is given; laid
// out for the device's 240-pixel-wide screen: the name field on top, the filter and the folder
// under it, the list filling the rest. The soft keys "開く" and "キャンセル" lie in the strip
// below the client area. The controls' ids are the platform's usual ones for this dialog.
#pragma once

#include <algorithm>

#include "platform/base/wintypes.h"

namespace tapcel::commdlg {

inline constexpr int kFolderTextId = 1088;  // the folder shown
inline constexpr int kTypeLabelId = 1089;   // "種類:"
inline constexpr int kNameLabelId = 1090;   // "名前:"
inline constexpr int kTypeTextId = 1091;    // the shown filter's display text
inline constexpr int kFileListId = 1120;    // the folder's entries
inline constexpr int kNameEditId = 1152;    // the name or path typed

inline constexpr int kMargin = 4;
inline constexpr int kLabelWidth = 36;
inline constexpr int kEditHeight = 20;
inline constexpr int kTextHeight = 16;

struct OpenDialogLayout {
  RECT nameLabel;
  RECT nameEdit;
  RECT typeLabel;
  RECT typeText;
  RECT folderText;
  RECT list;
};

constexpr OpenDialogLayout LayOutOpenDialog(int clientWidth, int clientHeight) {
  const int right = std::max(kMargin + kLabelWidth + 1, clientWidth - kMargin);
  const int fieldLeft = kMargin + kLabelWidth;
  const int editTop = kMargin;
  const int typeTop = editTop + kEditHeight + 4;
  const int folderTop = typeTop + kTextHeight + 2;
  const int listTop = folderTop + kTextHeight + 2;
  const int listBottom = std::max(listTop + 1, clientHeight - kMargin);
  return OpenDialogLayout{
      RECT{kMargin, editTop + 3, fieldLeft, editTop + 3 + kTextHeight},
      RECT{fieldLeft, editTop, right, editTop + kEditHeight},
      RECT{kMargin, typeTop, fieldLeft, typeTop + kTextHeight},
      RECT{fieldLeft, typeTop, right, typeTop + kTextHeight},
      RECT{kMargin, folderTop, right, folderTop + kTextHeight},
      RECT{kMargin, listTop, right, listBottom},
  };
}

}  // namespace tapcel::commdlg
