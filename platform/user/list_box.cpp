// The LISTBOX control: one selected row at most, rows in insertion order (or sorted with
// LBS_SORT), the arrow, page, Home and End keys, clicks, the wheel, a vertical scroll bar drawn
// when the rows do not fit. With LBS_NOTIFY the parent hears LBN_SELCHANGE, and LBN_DBLCLK for
// a double click on a row.
#include <algorithm>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

// Paint and Click both take the bar's width from here, so what is drawn as bar is also what
// answers as bar.
constexpr int kScrollBarWidth = 13;
constexpr int kWheelRows = 3;  // rows a notch of the wheel scrolls, as desktops do

struct ListBox : ControlData {
  std::vector<std::u16string> rows;  // the rows' texts, top to bottom
  // Stays between -1 and the last row's index. Insert and Delete shift it when rows move under it,
  // so it keeps naming the same text.
  int selected = -1;                 // the selected row, or -1 for none
  int top = 0;                       // the first row shown
};

// The two extra pixels space the lines. Painting, hit testing and paging all divide by or step by
// this height, so a change here moves them together.
int RowHeight(HWND hwnd) {
  return FontHeight(hwnd) + 2;
}

int Border(HWND hwnd) {
  return (StyleOf(hwnd) & WS_BORDER) != 0 ? 1 : 0;
}

// Counts whole rows only, inside the border. A client height of 50 with a border and rows of 15
// gives (50 - 2) / 15 = 3, though Paint still draws the cut-off fourth. The floor of 1 keeps
// paging and scrolling meaningful in a box lower than one row.
int VisibleRows(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return std::max(1, (r.bottom - 2 * Border(hwnd)) / RowHeight(hwnd));
}

// Worked out afresh at each use, since the answer changes with the rows, the font and the window's
// size.
bool HasScrollBar(HWND hwnd, const ListBox& box) {
  return (StyleOf(hwnd) & WS_VSCROLL) != 0 && static_cast<int>(box.rows.size()) > VisibleRows(hwnd);
}

// Keeps the last page full: 10 rows with 3 visible allow a top of 0 to 7. Needed after anything
// that removes rows, enlarges the window or sets top directly.
void ClampTop(HWND hwnd, ListBox& box) {
  int maxTop = std::max(0, static_cast<int>(box.rows.size()) - VisibleRows(hwnd));
  box.top = std::clamp(box.top, 0, maxTop);
}

// Scrolls as little as needed. With 3 rows visible and top at 0, row 5 sets top to 5 - 3 + 1 = 3,
// so rows 3 to 5 show and row 5 is the last of them. A row already in view moves nothing.
void ShowRow(HWND hwnd, ListBox& box, int row) {
  if (row < 0) {
    return;
  }
  if (row < box.top) {
    box.top = row;
  } else if (row >= box.top + VisibleRows(hwnd)) {
    box.top = row - VisibleRows(hwnd) + 1;
  }
  ClampTop(hwnd, box);
}

// Out-of-range rows are pulled to the nearest end, so callers may pass current - 1 or a whole page
// beyond without checking. An empty list always ends up with -1.
void Select(HWND hwnd, ListBox& box, int row, bool notify) {
  row = box.rows.empty() ? -1 : std::clamp(row, 0, static_cast<int>(box.rows.size()) - 1);
  bool changed = row != box.selected;
  box.selected = row;
  ShowRow(hwnd, box, row);
  InvalidateRect(hwnd, nullptr, TRUE);
  // The parent hears last, when the new row is stored and scrolled into view, and only about a
  // real change: a click on the row already selected sends nothing.
  if (changed && notify && (StyleOf(hwnd) & LBS_NOTIFY) != 0) {
    NotifyParent(hwnd, LBN_SELCHANGE);
  }
}

// Returns the index the row landed on, which in a sorted list is the only way for the caller to
// learn it. Without sorting, a negative index appends and one past the end is refused.
int Insert(HWND hwnd, ListBox& box, int index, LPCWSTR text, bool sorted) {
  std::u16string row = ToString(text);
  int count = static_cast<int>(box.rows.size());
  if (sorted) {
    // The search relies on the rows being in order already. It compares code units, so "Zoo" goes
    // before "apple", and a text equal to an existing one goes in front of it.
    index = static_cast<int>(std::lower_bound(box.rows.begin(), box.rows.end(), row) -
                             box.rows.begin());
  } else if (index < 0 || index > count) {
    if (index > count) {
      return LB_ERR;
    }
    index = count;
  }
  box.rows.insert(box.rows.begin() + index, row);
  // With row 2 selected, an insertion at 2 or above it makes the selection 3. No selection is -1,
  // below every valid index, and so stays -1.
  if (box.selected >= index) {
    box.selected++;  // the selected row stays selected
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return index;
}

// The index is unsigned, so a negative one arrives as a huge number and fails the same range
// check. On success the result is the number of rows left.
LRESULT Delete(HWND hwnd, ListBox& box, WPARAM index) {
  if (index >= box.rows.size()) {
    return LB_ERR;
  }
  int row = static_cast<int>(index);
  box.rows.erase(box.rows.begin() + row);
  // Losing the selected row leaves nothing selected, and the parent is not notified. A selection
  // further down moves up by one to stay on its text.
  if (box.selected == row) {
    box.selected = -1;
  } else if (box.selected > row) {
    box.selected--;
  }
  ClampTop(hwnd, box);
  InvalidateRect(hwnd, nullptr, TRUE);
  return static_cast<LRESULT>(box.rows.size());
}

LRESULT GetText(const ListBox& box, WPARAM index, LPARAM buffer) {
  if (index >= box.rows.size() || buffer == 0) {
    return LB_ERR;
  }
  const std::u16string& row = box.rows[index];
  auto* out = reinterpret_cast<LPWSTR>(buffer);
  row.copy(out, row.size());  // the caller's buffer holds LB_GETTEXTLEN + 1, as on the device
  out[row.size()] = 0;
  return static_cast<LRESULT>(row.size());
}

// The search begins after the start row, wraps round and tries the start row last: with 5 rows and
// a start of 3 the order is 4, 0, 1, 2, 3. A start of -1 begins at row 0. Case is ignored, but the
// whole text must match.
LRESULT FindExact(const ListBox& box, WPARAM start, LPCWSTR text) {
  int count = static_cast<int>(box.rows.size());
  int first = static_cast<int>(static_cast<std::intptr_t>(start));
  for (int step = 1; step <= count; ++step) {
    int i = ((first < 0 ? -1 : first) + step) % count;
    if (EqualsIgnoringCase(box.rows[i], text == nullptr ? u"" : text)) {
      return i;
    }
  }
  return LB_ERR;
}

void KeyDown(HWND hwnd, ListBox& box, WPARAM key) {
  int page = VisibleRows(hwnd);
  // With nothing selected, Up and Down both select the first row shown instead of stepping from
  // it.
  int current = box.selected < 0 ? box.top : box.selected;
  int count = static_cast<int>(box.rows.size());
  switch (key) {
    case VK_UP:
      Select(hwnd, box, box.selected < 0 ? current : current - 1, true);
      break;
    case VK_DOWN:
      Select(hwnd, box, box.selected < 0 ? current : current + 1, true);
      break;
    case VK_PRIOR:
      // Paging moves by one row less than a page, so a row of the old page stays in view: with 3
      // visible, Page Down from 5 goes to 7. Select stops it at the ends.
      Select(hwnd, box, current - page + 1, true);
      break;
    case VK_NEXT:
      Select(hwnd, box, current + page - 1, true);
      break;
    case VK_HOME:
      Select(hwnd, box, 0, true);
      break;
    case VK_END:
      Select(hwnd, box, count - 1, true);
      break;
    default:
      break;
  }
}

// True when the press landed on a row.
bool Click(HWND hwnd, ListBox& box, int x, int y) {
  // The focus comes first, so a press on the bar or on the blank space below the rows takes it
  // too.
  SetFocus(hwnd);
  RECT r;
  GetClientRect(hwnd, &r);
  // The border is subtracted because Paint draws the bar inside it: with a right edge of 100 and a
  // border of 1, both begin the bar at 86.
  if (HasScrollBar(hwnd, box) && x >= r.right - kScrollBarWidth - Border(hwnd)) {
    // The bar pages: above the middle up, below it down.
    box.top += (y < r.bottom / 2 ? -1 : 1) * VisibleRows(hwnd);
    ClampTop(hwnd, box);
    InvalidateRect(hwnd, nullptr, TRUE);
    return false;
  }
  int row = box.top + (y - Border(hwnd)) / RowHeight(hwnd);
  if (row < 0 || row >= static_cast<int>(box.rows.size())) {
    return false;
  }
  Select(hwnd, box, row, true);
  return true;
}

// Moves the rows shown; the selection stays where it is, in view or not.
void Scroll(HWND hwnd, ListBox& box, int rows) {
  box.top += rows;
  ClampTop(hwnd, box);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void PaintScrollBar(HDC hdc, HWND hwnd, const ListBox& box, const RECT& r) {
  RECT bar{r.right - kScrollBarWidth, r.top, r.right, r.bottom};
  FillRect(hdc, &bar, GetSysColorBrush(COLOR_SCROLLBAR));
  int count = static_cast<int>(box.rows.size());
  int visible = VisibleRows(hwnd);
  int height = bar.bottom - bar.top;
  // With a height of 100, 10 rows and 3 visible, the thumb is 30 high and range is 7; top 7 puts
  // it at 70, ending exactly at the bar's foot. The minimum of 8 keeps it visible in long lists.
  int thumbHeight = std::max(8, height * visible / std::max(1, count));
  int range = std::max(1, count - visible);
  int thumbTop = bar.top + (height - thumbHeight) * box.top / range;
  RECT thumb{bar.left, thumbTop, bar.right, thumbTop + thumbHeight};
  FillRect(hdc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT);
}

void Paint(HWND hwnd, ListBox& box) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(hdc, &r, GetSysColorBrush(COLOR_WINDOW));
  if (Border(hwnd) != 0) {
    FrameRect1(hdc, r, COLOR_WINDOWFRAME);
    InflateRect(&r, -1, -1);
  }
  bool bar = HasScrollBar(hwnd, box);
  int textRight = bar ? r.right - kScrollBarWidth : r.right;
  HGDIOBJ oldFont = SelectControlFont(hdc, hwnd);
  SetBkMode(hdc, TRANSPARENT);
  int rowHeight = RowHeight(hwnd);
  for (int row = box.top; row < static_cast<int>(box.rows.size()); ++row) {
    int y = r.top + (row - box.top) * rowHeight;
    // Only a row starting below the area ends the loop, so a partly visible last row is still
    // drawn.
    if (y >= r.bottom) {
      break;
    }
    RECT line{r.left, y, textRight, y + rowHeight};
    bool selected = row == box.selected;
    if (selected) {
      FillRect(hdc, &line, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text{line.left + 2, line.top, line.right, line.bottom};
    DrawTextW(hdc, box.rows[row].c_str(), static_cast<int>(box.rows[row].size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (bar) {
    PaintScrollBar(hdc, hwnd, box, r);
  }
  // The control's font must be out of the device context before EndPaint gives the context back.
  SelectObject(hdc, oldFont);
  EndPaint(hwnd, &ps);
}

LRESULT ListMessage(HWND hwnd, ListBox& box, UINT message, WPARAM wParam, LPARAM lParam) {
  bool sorted = (StyleOf(hwnd) & LBS_SORT) != 0;
  switch (message) {
    case LB_ADDSTRING:
      return Insert(hwnd, box, -1, reinterpret_cast<LPCWSTR>(lParam), sorted);
    case LB_INSERTSTRING:
      return Insert(hwnd, box, static_cast<int>(static_cast<std::intptr_t>(wParam)),
                    reinterpret_cast<LPCWSTR>(lParam), false);
    case LB_DELETESTRING:
      return Delete(hwnd, box, wParam);
    case LB_RESETCONTENT:
      // Selection and top row are reset along with the rows, so neither index outlives the texts
      // it pointed to.
      box = ListBox{};
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_SETCURSEL: {
      auto row = static_cast<std::intptr_t>(wParam);
      if (row == -1) {
        box.selected = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        // Clearing the selection answers LB_ERR even though it worked; callers cannot tell it from
        // a refusal by the result.
        return LB_ERR;
      }
      // Any other index past the rows is refused and the selection stays where it was.
      if (row < 0 || row >= static_cast<std::intptr_t>(box.rows.size())) {
        return LB_ERR;
      }
      // A selection made by the program is not reported to the parent; only keys and clicks are.
      Select(hwnd, box, static_cast<int>(row), false);
      return row;
    }
    case LB_GETCURSEL:
      return box.selected;
    case LB_GETTEXT:
      return GetText(box, wParam, lParam);
    case LB_GETTEXTLEN:
      return wParam < box.rows.size() ? static_cast<LRESULT>(box.rows[wParam].size()) : LB_ERR;
    case LB_GETCOUNT:
      return static_cast<LRESULT>(box.rows.size());
    case LB_GETTOPINDEX:
      return box.top;
    case LB_SETTOPINDEX:
      box.top = static_cast<int>(wParam);
      ClampTop(hwnd, box);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_FINDSTRINGEXACT:
      return FindExact(box, wParam, reinterpret_cast<LPCWSTR>(lParam));
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

namespace tapcel::user {

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ListBox* box = ControlDataOf<ListBox>(hwnd);
  if (box == nullptr) {
    return 0;
  }
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *box);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased, because Paint fills the whole client area itself; erasing
      // first would only add flicker.
      return 1;
    case WM_GETDLGCODE:
      // Inside a dialog this keeps the arrow keys for the list instead of letting them move the
      // focus between controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, *box, wParam);
      return 0;
    case WM_LBUTTONDOWN:
      Click(hwnd, *box, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      // The second press selects as the first did; on a row it tells the parent.
      if (Click(hwnd, *box, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) &&
          (StyleOf(hwnd) & LBS_NOTIFY) != 0) {
        NotifyParent(hwnd, LBN_DBLCLK);
      }
      return 0;
    case WM_MOUSEWHEEL:
      // A notch up is a positive delta and must lower top: 120 gives -1 * 3 = -3 rows. The
      // division comes first, so less than a full notch scrolls nothing.
      Scroll(hwnd, *box, -GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kWheelRows);
      return 0;
    case WM_SIZE:
      // A taller window shows more rows, so top may now be too far down: with 10 rows, top 7
      // becomes 5 when 5 rows fit.
      ClampTop(hwnd, *box);
      return 0;
    default:
      return ListMessage(hwnd, *box, message, wParam, lParam);
  }
}

}  // namespace tapcel::user
