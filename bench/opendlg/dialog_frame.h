// The open-file dialog's finished frame as the watcher knows it: points of its client area and
// of the soft-key strip below it, with their colours, for a client of any size. None lies on
// text, so they hold whatever the folder lists.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/commdlg/open_dialog_layout.h"

namespace opendlg_bench {

struct FramePoint {
  int dx;  // from the client area's top-left
  int dy;
  std::uint32_t colour;
};

// The title the program gives the dialog, by which the watcher finds its window (a window
// manager may have moved it from where the program asked).
inline constexpr char16_t kTitle[] = u"プログラムを選択する...";
inline constexpr char kTitleUtf8[] = "プログラムを選択する...";

inline constexpr std::uint32_t kFace = 0xC0C0C0;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kDark = 0x000000;
inline constexpr int kStripHeight = 26;
inline constexpr int kScrollBarWidth = 13;

inline std::vector<FramePoint> DialogFrame(int width, int height) {
  const auto layout = tapcel::commdlg::LayOutOpenDialog(width, height);
  const RECT& edit = layout.nameEdit;
  const RECT& list = layout.list;
  const int textRight = list.right - 1 - kScrollBarWidth - 4;
  return {
      {1, 1, kFace},
      {width - 2, 1, kFace},                                 // top row
      {edit.right - 4, edit.top + edit.bottom / 2, kWhite},  // the empty name field
      {textRight, list.top + 4, kWhite},                     // the list's first row
      {textRight, (list.top + list.bottom) / 2, kWhite},     // its middle
      {textRight, list.bottom - 3, kWhite},                  // its last row
      {list.left, list.bottom - 1, kDark},                   // its frame
      {width / 4, height + 5, kFace},                        // the soft keys' faces
      {width * 3 / 4, height + 5, kFace},
      {0, height + kStripHeight - 1, kDark},  // the strip's bottom row
      {width - 1, height + kStripHeight - 1, kDark},
  };
}

}  // namespace opendlg_bench
