// The dialog manager's keys (Escape, Enter, Tab and Shift+Tab) and the dialog item helpers.
#include <algorithm>
#include <string>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

bool TakesTabStop(HWND hwnd) {
  Window* w = Lookup(hwnd);
  return w != nullptr && w->Visible() && w->Enabled() && (w->style & WS_TABSTOP) != 0;
}

// The direct child of dialog that holds hwnd.
HWND ChildHolding(HWND dialog, HWND hwnd) {
  for (Window* w = Lookup(hwnd); w != nullptr && w->IsChild(); w = Lookup(w->parent)) {
    if (w->parent == dialog) {
      return w->handle;
    }
  }
  return nullptr;
}

void SendCommand(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

int EnterCommand(HWND dialog, HWND focus, LRESULT focusCode) {
  if ((focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
    return GetDlgCtrlID(focus);  // a focused push button is the one Enter presses
  }
  LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
}

bool HandleKeyDown(HWND dialog, MSG* msg) {
  HWND focus = msg->hwnd;
  LRESULT code = SendMessageW(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
  if ((code & DLGC_WANTALLKEYS) != 0) {
    return false;
  }
  switch (msg->wParam) {
    case VK_TAB: {
      if ((code & DLGC_WANTTAB) != 0) {
        return false;
      }
      HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0);
      if (next != nullptr) {
        SetFocus(next);
        if ((SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
          SendMessageW(next, EM_SETSEL, 0, -1);
        }
      }
      return true;
    }
    case VK_ESCAPE:
      SendCommand(dialog, IDCANCEL);
      return true;
    case VK_RETURN:
      SendCommand(dialog, EnterCommand(dialog, focus, code));
      return true;
    default:
      return false;
  }
}

bool IsNavigationChar(WPARAM ch) {
  return ch == u'\t' || ch == u'\r' || ch == 0x1b;
}

}  // namespace

BOOL IsDialogMessageW(HWND dialog, MSG* msg) {
  if (msg == nullptr || Lookup(dialog) == nullptr ||
      (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) {
    return FALSE;
  }
  if (msg->message == WM_KEYDOWN && HandleKeyDown(dialog, msg)) {
    return TRUE;
  }
  if (msg->message == WM_CHAR && IsNavigationChar(msg->wParam)) {
    LRESULT code = SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, 0);
    bool wanted =
        (code & DLGC_WANTALLKEYS) != 0 || (msg->wParam == u'\t' && (code & DLGC_WANTTAB) != 0);
    if (!wanted) {
      return TRUE;  // the key already acted
    }
  }
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  Window* d = Lookup(dialog);
  if (d == nullptr) {
    return nullptr;
  }
  std::vector<HWND> stops;
  for (HWND child : d->children) {
    if (TakesTabStop(child)) {
      stops.push_back(child);
    }
  }
  if (stops.empty()) {
    return nullptr;
  }
  HWND from = ChildHolding(dialog, control);
  auto it = std::find(d->children.begin(), d->children.end(), from);
  if (from == nullptr || it == d->children.end()) {
    return previous ? stops.back() : stops.front();
  }
  // Walk the children in tab order from the current one, wrapping, to the next tab stop.
  std::size_t count = d->children.size();
  std::size_t index = static_cast<std::size_t>(it - d->children.begin());
  for (std::size_t step = 1; step <= count; ++step) {
    std::size_t i = previous ? (index + count - step) % count : (index + step) % count;
    if (TakesTabStop(d->children[i])) {
      return d->children[i];
    }
  }
  return from;
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* d = Lookup(dialog);
  if (d == nullptr) {
    return nullptr;
  }
  for (HWND child : d->children) {
    if (Window* c = Lookup(child); c != nullptr && c->id == id) {
      return child;
    }
  }
  return nullptr;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  return SetWindowTextW(GetDlgItem(dialog, id), text);
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int bufferSize) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) {
    if (buffer != nullptr && bufferSize > 0) {
      buffer[0] = 0;
    }
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, buffer, bufferSize));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  std::string digits = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  std::u16string text(digits.begin(), digits.end());
  return SetDlgItemTextW(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  WCHAR buffer[32];
  GetDlgItemTextW(dialog, id, buffer, 32);
  const WCHAR* p = buffer;
  bool negative = isSigned && *p == u'-';
  p += negative ? 1 : 0;
  long long value = 0;
  bool any = false;
  for (; *p >= u'0' && *p <= u'9' && value < 0xFFFFFFFFll; ++p, any = true) {
    value = value * 10 + (*p - u'0');
  }
  bool ok = any && *p == 0 && value <= (isSigned ? 0x7FFFFFFFll : 0xFFFFFFFFll);
  if (translated != nullptr) {
    *translated = ok ? TRUE : FALSE;
  }
  if (!ok) {
    return 0;
  }
  return static_cast<UINT>(negative ? -value : value);
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageW(GetDlgItem(dialog, id), message, wParam, lParam);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) {
    return FALSE;
  }
  SendMessageW(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}
