// The launcher window's geometry, in client pixels: the window, the 3 x 3 grid of cells with a
// number label above each, and the name bar below the grid. The dialog, the painter, their
// tests and the tools that draw or look for the same window take every size from here.
#pragma once

namespace tapcel_es {

// The grid: cells counted row by row from the top left, the centre one selected at start.
inline constexpr int kGridColumns = 3;
inline constexpr int kGridRows = 3;
inline constexpr int kCellsPerPage = kGridColumns * kGridRows;
inline constexpr int kCentreCell = kCellsPerPage / 2;

}  // namespace tapcel_es

namespace tapcel_es::layout {

inline constexpr int kWindowWidth = 280;  // the raised panel covers the whole window
inline constexpr int kWindowHeight = 375;

inline constexpr int kCellSize = 80;    // each cell image is square
inline constexpr int kCellPitchX = 90;  // from one column's left edge to the next one's
inline constexpr int kCellPitchY = 110;
inline constexpr int kFirstCellLeft = 10;
inline constexpr int kFirstCellTop = 30;
inline constexpr int kIconSize = 64;             // the image list's icons
inline constexpr int kIconInset = 8;             // the icon's top left in the cell image
inline constexpr int kHalfCell = kCellSize / 2;  // what the low resolution stretches to a cell

// The system's large-icon width that selects the low-resolution drawing.
inline constexpr int kLowResolutionIconWidth = 32;

// Each number label lies directly above its cell, as wide as the cell; only its left
// kLabelCopyWidth columns reach the window.
inline constexpr int kLabelHeight = 20;
inline constexpr int kLabelCopyWidth = 77;

inline constexpr int kNameBarLeft = 15;
inline constexpr int kNameBarTop = 340;
inline constexpr int kNameBarWidth = 250;
inline constexpr int kNameBarHeight = 30;
inline constexpr int kNameTextInset = 5;  // the name's left and right margin inside the bar

// Cell k counts row by row from the top left.
constexpr int CellLeft(int cell) {
  return (cell % kGridColumns) * kCellPitchX + kFirstCellLeft;
}
constexpr int CellTop(int cell) {
  return (cell / kGridColumns) * kCellPitchY + kFirstCellTop;
}
constexpr int LabelTop(int cell) {
  return CellTop(cell) - kLabelHeight;
}

// The window's top left on a screen of that size: centred, with a signed division that
// truncates toward zero, so a screen smaller than the window gives negative coordinates.
constexpr int CentredLeft(int screenWidth) {
  return (screenWidth - kWindowWidth) / 2;
}
constexpr int CentredTop(int screenHeight) {
  return (screenHeight - kWindowHeight) / 2;
}

}  // namespace tapcel_es::layout
