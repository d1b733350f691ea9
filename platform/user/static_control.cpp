// The STATIC control: a line or a few wrapped lines of text, left, centred or right.
#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

// Draws static text in one pass: StaticProc hands WM_PAINT to Paint, which asks the parent for a
// brush, fills the client area and draws the window text over it. The alignment and wrapping are
// worked out from the style at each paint. WM_ERASEBKGND is reported as done because Paint covers
// the whole client area itself.
UINT FormatFor(DWORD style) {
  UINT format = 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      format = DT_CENTER | DT_WORDBREAK;
      break;
    case SS_RIGHT:
      format = DT_RIGHT | DT_WORDBREAK;
      break;
    case SS_LEFTNOWORDWRAP:
      format = DT_LEFT | DT_SINGLELINE;
      break;
    default:
      format = DT_LEFT | DT_WORDBREAK;
      break;
  }
  return format | ((style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  // The parent may give a brush of its own, as dialogs do for their statics.
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(hwnd), WM_CTLCOLORSTATIC,
                                                     reinterpret_cast<WPARAM>(hdc),
                                                     reinterpret_cast<LPARAM>(hwnd)));
  if (Lookup(hwnd) == nullptr) {
    return;
  }
  FillRect(hdc, &r, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
  // A parent that gave a brush has had the device context in WM_CTLCOLORSTATIC, so a text colour
  // it set there must not be overwritten.
  if (brush == nullptr) {
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  }
  SetBkMode(hdc, TRANSPARENT);
  WCHAR text[1024];
  // Text past 1023 characters is cut, as the buffer also holds the terminator.
  int length = GetWindowTextW(hwnd, text, 1024);
  HGDIOBJ oldFont = SelectControlFont(hdc, hwnd);
  DrawTextW(hdc, text, length, &r, FormatFor(StyleOf(hwnd)));
  SelectObject(hdc, oldFont);
  EndPaint(hwnd, &ps);
}

}  // namespace

namespace tapcel::user {

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace tapcel::user
