// SHCreateMenuBar, SHInitDialog, the activation helpers and the input panel.
#include "platform/aygshell/aygshell.h"
#include "platform/aygshell/menu_bar.h"
#include "platform/user/device_screen.h"

using namespace tapcel::aygshell;

namespace {

// The height of the soft-key strip under a top-level window, 0 when it has none.
int FooterHeight(HWND topLevel) {
  RECT strip{};
  HWND footer = tapcel::user::FooterOf(topLevel);
  if (footer == nullptr || !::GetClientRect(footer, &strip)) {
    return 0;
  }
  return strip.bottom - strip.top;
}

}  // namespace

BOOL SHInitExtraControls() {
  return TRUE;
}  // the layer's controls are always registered

BOOL SHCreateMenuBar(SHMENUBARINFO* pmbi) {
  if (pmbi == nullptr || pmbi->cbSize < SHMENUBARINFO_MIN_SIZE) {
    return FALSE;
  }
  pmbi->hwndMB = nullptr;
  HWND owner = pmbi->hwndParent;
  if (!::IsWindow(owner) || (::GetWindowLongW(owner, GWL_STYLE) & WS_CHILD) != 0) {
    return FALSE;
  }
  std::optional<std::vector<SoftKey>> keys;
  if ((pmbi->dwFlags & SHCMBF_EMPTYBAR) != 0) {
    keys.emplace();
  } else if ((pmbi->dwFlags & SHCMBF_HMENU) != 0) {
    keys = SoftKeysFromMenu(pmbi->hInstRes, pmbi->nToolBarId);
  } else {
    keys = SoftKeysFromBarData(pmbi->hInstRes, pmbi->nToolBarId);
  }
  if (!keys) {
    return FALSE;
  }
  HWND bar = CreateMenuBarWindow(owner, std::move(*keys), *pmbi);
  if (bar == nullptr) {
    return FALSE;
  }
  // A window has one bar: a new one replaces the one it had (the empty bar of SHInitDialog).
  if (HWND previous = tapcel::user::FooterOf(owner); previous != nullptr) {
    ::DestroyWindow(previous);
  }
  // A hidden bar exists but takes no strip; there is nothing here that would show it later.
  if ((pmbi->dwFlags & SHCMBF_HIDDEN) == 0 &&
      !tapcel::user::AttachFooter(owner, bar, kMenuBarHeight)) {
    ::DestroyWindow(bar);
    return FALSE;
  }
  if ((pmbi->dwFlags & SHCMBF_HIDDEN) == 0) {
    ::ShowWindow(bar, SW_SHOWNOACTIVATE);  // only after it sits in the strip, never on its own
    ::InvalidateRect(bar, nullptr, TRUE);
  }
  pmbi->hwndMB = bar;
  return TRUE;
}

BOOL SHInitDialog(PSHINITDLGINFO pshidi) {
  if (pshidi == nullptr || (pshidi->dwMask & SHIDIM_FLAGS) == 0 || !::IsWindow(pshidi->hDlg)) {
    return FALSE;
  }
  HWND dialog = pshidi->hDlg;
  DWORD flags = pshidi->dwFlags;
  if ((flags & SHIDIF_DONEBUTTON) != 0) {
    // The Done button of the caption: the window manager's close button then sends IDOK.
    LONG exStyle = ::GetWindowLongW(dialog, GWL_EXSTYLE);
    ::SetWindowLongW(dialog, GWL_EXSTYLE, exStyle | static_cast<LONG>(WS_EX_CAPTIONOKBTN));
  }
  if ((flags & SHIDIF_EMPTYMENU) != 0 && tapcel::user::FooterOf(dialog) == nullptr) {
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.hwndParent = dialog;
    bar.dwFlags = SHCMBF_EMPTYBAR;
    SHCreateMenuBar(&bar);
  }
  if ((flags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIZEDLG)) != 0) {
    // The application's area of the device is the screen between its task bar and its menu
    // bar. The layer's choice: on a desktop that is the device's working area over the owner
    // (or the screen), not the whole monitor. MoveWindow sizes the client area and the bar's
    // strip hangs below it, so the client gets the area less the strip.
    const RECT area = tapcel::user::DeviceWorkAreaFor(::GetWindow(dialog, GW_OWNER));
    ::MoveWindow(dialog, area.left, area.top, area.right - area.left,
                 area.bottom - area.top - FooterHeight(dialog), TRUE);
  }
  // SHIDIF_SIPDOWN: there is no input panel to lower.
  return TRUE;
}

BOOL SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM, SHACTIVATEINFO* psai, DWORD) {
  if (psai == nullptr || psai->cbSize < sizeof(SHACTIVATEINFO)) {
    return FALSE;
  }
  // The device keeps the input panel's state here; without a panel only the record changes.
  bool active = LOWORD(wParam) != WA_INACTIVE;
  if (!active) {
    HWND focus = ::GetFocus();
    psai->hwndLastFocus =
        focus != nullptr && (focus == hwnd || ::IsChild(hwnd, focus)) ? focus : nullptr;
  }
  psai->fActive = active ? 1 : 0;
  psai->fSipUp = 0;
  return TRUE;
}

BOOL SHHandleWMSettingChange(HWND, WPARAM, LPARAM, SHACTIVATEINFO* psai) {
  // On the device this resizes the window when the input panel moves; no panel, no change.
  return psai != nullptr && psai->cbSize >= sizeof(SHACTIVATEINFO);
}

BOOL SipShowIM(DWORD dwFlag) {
  // No on-screen keyboard on a desktop: both requests succeed and change nothing.
  return dwFlag == SIPF_OFF || dwFlag == SIPF_ON;
}
