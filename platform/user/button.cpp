// The BUTTON control: push buttons (plain and default) and minimal check boxes. A click with
// the mouse, Space, or BM_CLICK sends WM_COMMAND with BN_CLICKED to the parent.
#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

// Kept in the window's first extra bytes.
enum ButtonFlags : LONG_PTR {
  // Each flag is its own bit, so one SetFlag call can set or clear several together, such as
  // kTracking | kPushed (9).
  kPushed = 1,     // drawn sunken
  kFocused = 2,    // focus rectangle shown
  kChecked = 4,    // check boxes
  kTracking = 8,   // the mouse button went down on it
  kSpaceDown = 16  // Space went down on it
};

LONG_PTR Flags(HWND hwnd) {
  return GetWindowLongPtrW(hwnd, 0);
}

// Writes and repaints only when a bit really changes. With kFocused (2) stored, setting kTracking
// | kPushed gives 11, and clearing them gives 2 again. The repaint asks for no erase because Paint
// fills the whole client area itself.
void SetFlag(HWND hwnd, LONG_PTR flag, bool on) {
  LONG_PTR flags = Flags(hwnd);
  LONG_PTR changed = on ? (flags | flag) : (flags & ~flag);
  if (changed != flags) {
    SetWindowLongPtrW(hwnd, 0, changed);
    InvalidateRect(hwnd, nullptr, FALSE);
  }
}

// The type is a number in the low four bits, not a set of bits, so it has to be compared whole. A
// handle that is no longer a window gives 0, which reads as BS_PUSHBUTTON.
DWORD Type(HWND hwnd) {
  return StyleOf(hwnd) & BS_TYPEMASK;
}

// The check mark flips before the parent is told, so a parent that sends BM_GETCHECK from its
// BN_CLICKED handler reads the new state. Only BS_AUTOCHECKBOX flips by itself; with BS_CHECKBOX
// the parent has to send BM_SETCHECK.
void Click(HWND hwnd) {
  DWORD type = Type(hwnd);
  if (type == BS_AUTOCHECKBOX) {
    SetFlag(hwnd, kChecked, (Flags(hwnd) & kChecked) == 0);
  }
  NotifyParent(hwnd, BN_CLICKED);
}

// Draws four strips one pixel thick. The right and bottom of a RECT lie outside it, hence the - 1:
// in a 50 x 20 rectangle the bottom strip is row 19 and the right strip column 49.
void FrameFocus(HDC hdc, RECT r) {
  HBRUSH brush = GetSysColorBrush(COLOR_BTNTEXT);
  RECT top{r.left, r.top, r.right, r.top + 1};
  RECT bottom{r.left, r.bottom - 1, r.right, r.bottom};
  RECT left{r.left, r.top, r.left + 1, r.bottom};
  RECT right{r.right - 1, r.top, r.right, r.bottom};
  for (const RECT* side : {&top, &bottom, &left, &right}) {
    FillRect(hdc, side, brush);
  }
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  LONG_PTR flags = Flags(hwnd);
  bool pushed = (flags & kPushed) != 0;
  FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = r;
  if (Type(hwnd) == BS_DEFPUSHBUTTON) {
    FrameFocus(hdc, edge);  // the default button's dark outline
    // The outline took the outermost pixel, so the 3-D edge moves in by one to leave it visible.
    InflateRect(&edge, -1, -1);
  }
  DrawEdge(hdc, &edge, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  WCHAR text[256];
  // Text beyond 255 characters is not drawn, as the buffer also holds the terminating null.
  int length = GetWindowTextW(hwnd, text, 256);
  HGDIOBJ oldFont = SelectControlFont(hdc, hwnd);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  RECT textRect = r;
  // The label moves with the sunken edge, by one pixel right and down.
  if (pushed) {
    OffsetRect(&textRect, 1, 1);
  }
  DWORD style = StyleOf(hwnd);
  UINT format = DT_CENTER | DT_VCENTER | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextW(hdc, text, length, &textRect, format);
  SelectObject(hdc, oldFont);
  if ((flags & kFocused) != 0) {
    RECT focus = r;
    InflateRect(&focus, -4, -4);
    FrameFocus(hdc, focus);
  }
  EndPaint(hwnd, &ps);
}

// While the mouse is captured, positions outside the window arrive too and can be negative.
// GET_X_LPARAM keeps the sign, where LOWORD would turn -5 into 65531.
bool Inside(HWND hwnd, LPARAM lParam) {
  RECT r;
  GetClientRect(hwnd, &r);
  return PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

// A release counts only if the press began here, and it clicks only if the pointer is still
// inside. Capture and flags are dropped before Click, because the parent's handler may open a
// dialog or destroy the button.
void ButtonUp(HWND hwnd, LPARAM lParam) {
  if ((Flags(hwnd) & kTracking) == 0) {
    return;
  }
  ReleaseCapture();
  bool inside = Inside(hwnd, lParam);
  SetFlag(hwnd, kTracking | kPushed, false);
  if (inside) {
    Click(hwnd);
  }
}

// The dialog manager finds the default button by DLGC_DEFPUSHBUTTON in this answer, as DM_GETDEFID
// does in DefaultDialogHandling. Check boxes answer plain DLGC_BUTTON and so are never taken for
// it.
LRESULT DialogCode(HWND hwnd) {
  DWORD type = Type(hwnd);
  if (type == BS_DEFPUSHBUTTON) {
    return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  }
  if (type == BS_PUSHBUTTON) {
    return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  }
  return DLGC_BUTTON;
}

}  // namespace

namespace tapcel::user {

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers it all
    case WM_GETDLGCODE:
      return DialogCode(hwnd);
    case WM_SETFOCUS:
      SetFlag(hwnd, kFocused, true);
      return 0;
    case WM_KILLFOCUS:
      // Losing the focus cancels a press without a click: with kSpaceDown gone, the later release
      // of Space is ignored.
      SetFlag(hwnd, kFocused | kPushed | kSpaceDown, false);
      if (GetCapture() == hwnd) {
        ReleaseCapture();
        SetFlag(hwnd, kTracking, false);
      }
      return 0;
    case WM_LBUTTONDOWN:
      // The focus moves first, so that another button losing it can release its own capture before
      // this one takes the mouse.
      SetFocus(hwnd);
      SetCapture(hwnd);
      SetFlag(hwnd, kTracking | kPushed, true);
      return 0;
    case WM_MOUSEMOVE:
      // Dragging off the button raises it and dragging back sinks it again; kTracking stays set
      // all the while.
      if ((Flags(hwnd) & kTracking) != 0) {
        SetFlag(hwnd, kPushed, Inside(hwnd, lParam));
      }
      return 0;
    case WM_LBUTTONUP:
      ButtonUp(hwnd, lParam);
      return 0;
    case WM_KEYDOWN:
      // Key repeat sends this again and again while Space is held, but SetFlag finds nothing
      // changed and does not repaint.
      if (wParam == VK_SPACE) {
        SetFlag(hwnd, kSpaceDown | kPushed, true);
      }
      return 0;
    case WM_KEYUP:
      // A Space pressed elsewhere and released here must not click, so the press has to have been
      // seen first.
      if (wParam == VK_SPACE && (Flags(hwnd) & kSpaceDown) != 0) {
        SetFlag(hwnd, kSpaceDown | kPushed, false);
        Click(hwnd);
      }
      return 0;
    case WM_ENABLE:
      // Paint picks the text colour by the enabled state, so a change of it needs a repaint.
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case BM_CLICK:
      Click(hwnd);
      return 0;
    case BM_GETCHECK:
      return (Flags(hwnd) & kChecked) != 0 ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      SetFlag(hwnd, kChecked, wParam == BST_CHECKED);
      return 0;
    case BM_GETSTATE: {
      LONG_PTR flags = Flags(hwnd);
      // A checked button with the focus answers 1 | 8 = 9.
      return ((flags & kChecked) ? BST_CHECKED : 0) | ((flags & kPushed) ? BST_PUSHED : 0) |
             ((flags & kFocused) ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
      SetFlag(hwnd, kPushed, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      // Replaces only the type bits, so flags such as BS_MULTILINE and WS_VISIBLE survive. The low
      // word of lParam says whether to repaint.
      DWORD style = StyleOf(hwnd);
      SetWindowLongW(hwnd, GWL_STYLE,
                     static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
      if (LOWORD(lParam) != 0) {
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace tapcel::user
