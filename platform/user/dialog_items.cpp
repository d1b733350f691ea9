// The dialog item helpers: a dialog's controls by id, their text, numbers and checks.
#include <string>

#include "platform/user/user_state.h"

using namespace tapcel::user;

// Looks only at direct children, in list order, so the first of several controls with the same id
// wins. The other helpers reach their control through it.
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
    // A missing control leaves an empty string in the buffer, which GetDlgItemInt relies on to
    // parse no digits.
    if (buffer != nullptr && bufferSize > 0) {
      buffer[0] = 0;
    }
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, buffer, bufferSize));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits print differently by sign: 0xFFFFFFFF becomes "-1" when signed and "4294967295"
  // when not.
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
  // Stopping once the value reaches 0xFFFFFFFF keeps it far from overflow. With "42949672950" the
  // loop ends before the last 0, and that leftover digit makes the check below fail.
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
  // A negative number comes back as its two's complement bits: "-5" gives 0xFFFFFFFB, for the
  // caller to cast to int.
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
