// The EDIT control, single line: typed text (an input method's too) at the caret, Backspace
// and Delete, the arrows, Home and End with Shift to select, a click to place the caret, the
// text scrolled sideways to keep the caret in view. The parent hears EN_UPDATE and EN_CHANGE,
// EN_SETFOCUS and EN_KILLFOCUS. Multi-line editing is not offered.
#include <algorithm>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

constexpr int kMargin = 2;
constexpr std::size_t kDefaultLimit = 30000;

// The text itself is the window text; positions are in UTF-16 code units.
struct Edit : ControlData {
  std::size_t caret = 0;              // where typing goes
  std::size_t anchor = 0;             // the selection runs between anchor and caret
  std::size_t limit = kDefaultLimit;  // the most text EM_LIMITTEXT allows
  int scroll = 0;                     // pixels of text left of the visible area
  bool focused = false;               // has the focus: draws the caret and the selection
};

std::u16string& TextOf(HWND hwnd) {
  return Lookup(hwnd)->text;
}

std::pair<std::size_t, std::size_t> Selection(const Edit& e) {
  return {std::min(e.caret, e.anchor), std::max(e.caret, e.anchor)};
}

void KeepCaretVisible(HWND hwnd, Edit& e) {
  RECT r;
  GetClientRect(hwnd, &r);
  int visible = std::max(1, static_cast<int>(r.right) - 2 * kMargin);
  int x = TextWidth(hwnd, TextOf(hwnd), e.caret);
  if (x - e.scroll > visible) {
    e.scroll = x - visible;
  } else if (x < e.scroll) {
    e.scroll = x;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

void MoveCaret(HWND hwnd, Edit& e, std::size_t to, bool extend) {
  e.caret = std::min(to, TextOf(hwnd).size());
  if (!extend) {
    e.anchor = e.caret;
  }
  KeepCaretVisible(hwnd, e);
}

// Replaces the selection with text, within the limit; true when anything changed.
// The parent hears of the new text before it is shown and then that it changed, as a program
// that tracks changes expects of every edit of one line.
void NotifyTextChanged(HWND hwnd) {
  NotifyParent(hwnd, EN_UPDATE);
  NotifyParent(hwnd, EN_CHANGE);
}

bool Replace(HWND hwnd, Edit& e, const std::u16string& text) {
  if ((StyleOf(hwnd) & ES_READONLY) != 0) {
    return false;
  }
  std::u16string& content = TextOf(hwnd);
  auto [from, to] = Selection(e);
  std::size_t room = e.limit - std::min(e.limit, content.size() - (to - from));
  std::u16string inserted = text.substr(0, room);
  if (from == to && inserted.empty()) {
    return false;
  }
  content.replace(from, to - from, inserted);
  e.caret = e.anchor = from + inserted.size();
  KeepCaretVisible(hwnd, e);
  NotifyTextChanged(hwnd);
  return true;
}

void Char(HWND hwnd, Edit& e, char16_t c) {
  if (c == u'\b') {
    auto [from, to] = Selection(e);
    if (from == to && from > 0) {
      e.anchor = from - 1;
    }
    Replace(hwnd, e, u"");
  } else if (c >= 0x20 && c != 0x7f) {
    Replace(hwnd, e, std::u16string(1, c));
  }
}

void KeyDown(HWND hwnd, Edit& e, WPARAM key) {
  bool shift = GetKeyState(VK_SHIFT) < 0;
  std::size_t length = TextOf(hwnd).size();
  auto [from, to] = Selection(e);
  switch (key) {
    case VK_LEFT:
      MoveCaret(hwnd, e, !shift && from != to ? from : (e.caret > 0 ? e.caret - 1 : 0), shift);
      break;
    case VK_RIGHT:
      MoveCaret(hwnd, e, !shift && from != to ? to : e.caret + 1, shift);
      break;
    case VK_HOME:
      MoveCaret(hwnd, e, 0, shift);
      break;
    case VK_END:
      MoveCaret(hwnd, e, length, shift);
      break;
    case VK_DELETE:
      if (from == to && to < length) {
        e.anchor = from;
        e.caret = from + 1;
      }
      Replace(hwnd, e, u"");
      break;
    default:
      break;
  }
}

std::size_t CharacterAt(HWND hwnd, const Edit& e, int x) {
  const std::u16string& text = TextOf(hwnd);
  int target = x - kMargin + e.scroll;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int left = TextWidth(hwnd, text, i);
    int right = TextWidth(hwnd, text, i + 1);
    if (target < (left + right) / 2) {
      return i;
    }
  }
  return text.size();
}

void Paint(HWND hwnd, const Edit& e) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(hdc, &r, GetSysColorBrush(COLOR_WINDOW));
  if ((StyleOf(hwnd) & WS_BORDER) != 0) {
    FrameRect1(hdc, r, COLOR_WINDOWFRAME);
  }
  const std::u16string& text = TextOf(hwnd);
  HGDIOBJ oldFont = SelectControlFont(hdc, hwnd);
  int height = FontHeight(hwnd);
  int top = (r.bottom - height) / 2;
  int origin = kMargin - e.scroll;
  auto [from, to] = Selection(e);
  if (e.focused && from != to) {
    RECT selection{origin + TextWidth(hwnd, text, from), top, origin + TextWidth(hwnd, text, to),
                   top + height};
    FillRect(hdc, &selection, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  RECT line{origin, top, r.right - 1, top + height};
  DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &line,
            DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  if (e.focused) {
    int x = origin + TextWidth(hwnd, text, e.caret);
    RECT caret{x, top, x + 1, top + height};
    FillRect(hdc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
  SelectObject(hdc, oldFont);
  EndPaint(hwnd, &ps);
}

void SetFocused(HWND hwnd, Edit& e, bool focused) {
  e.focused = focused;
  if (Window* root = SurfaceRootOf(Lookup(hwnd)); root != nullptr && root->surfaceId != 0) {
    Backend().SetTextInput(root->surfaceId, focused);  // text input only while an edit has it
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyParent(hwnd, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT EditMessage(HWND hwnd, Edit& e, UINT message, WPARAM wParam, LPARAM lParam) {
  std::size_t length = TextOf(hwnd).size();
  switch (message) {
    case EM_GETSEL: {
      auto [from, to] = Selection(e);
      if (wParam != 0) {
        *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(from);
      }
      if (lParam != 0) {
        *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(to);
      }
      return MAKELONG(from, to);
    }
    case EM_SETSEL: {
      auto start = static_cast<std::intptr_t>(wParam);
      auto end = static_cast<std::intptr_t>(lParam);
      e.anchor = start < 0 ? length : std::min<std::size_t>(start, length);
      e.caret = end < 0 ? length : std::min<std::size_t>(end, length);
      if (start < 0) {
        e.anchor = e.caret;  // a negative start removes the selection
      }
      KeepCaretVisible(hwnd, e);
      return 0;
    }
    case EM_REPLACESEL:
      Replace(hwnd, e, ToString(reinterpret_cast<LPCWSTR>(lParam)));
      return 0;
    case EM_LIMITTEXT:
      e.limit = wParam == 0 ? kDefaultLimit : static_cast<std::size_t>(wParam);
      return 0;
    case WM_SETTEXT: {
      LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
      e.caret = e.anchor = 0;
      e.scroll = 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyTextChanged(hwnd);
      return result;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

namespace tapcel::user {

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Edit* e = ControlDataOf<Edit>(hwnd);
  if (e == nullptr) {
    return 0;
  }
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *e);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      SetFocused(hwnd, *e, message == WM_SETFOCUS);
      return 0;
    case WM_CHAR:
      Char(hwnd, *e, static_cast<char16_t>(wParam));
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, *e, wParam);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      MoveCaret(hwnd, *e, CharacterAt(hwnd, *e, GET_X_LPARAM(lParam)), GetKeyState(VK_SHIFT) < 0);
      return 0;
    default:
      return EditMessage(hwnd, *e, message, wParam, lParam);
  }
}

}  // namespace tapcel::user
