// The Pocket PC shell library: the soft-key menu bar, full-screen dialog set-up, the input
// panel and the activation helpers. On a desktop there is no input panel and no shell-owned
// task bar, so the helpers for those keep their records and change nothing visible.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/user/user.h"

// SHInitDialog
#define SHIDIM_FLAGS 0x0001
#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010
#define SHIDIF_EMPTYMENU 0x0020

struct SHINITDLGINFO {
  DWORD dwMask;   // SHIDIM_FLAGS: dwFlags is valid
  HWND hDlg;      // the dialog
  DWORD dwFlags;  // SHIDIF_*
};
using PSHINITDLGINFO = SHINITDLGINFO*;

// SHCreateMenuBar
#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_COLORBK 0x0008
#define SHCMBF_HMENU 0x0010

struct SHMENUBARINFO {
  DWORD cbSize;        // the record's size; 36 (the device's) or more is taken
  HWND hwndParent;     // the top-level window the bar goes under
  DWORD dwFlags;       // SHCMBF_*
  UINT nToolBarId;     // a menu-bar data resource, or with SHCMBF_HMENU a menu resource
  HINSTANCE hInstRes;  // the module of that resource and of the label strings
  int nBmpId;          // button images: not drawn here, the soft keys show text only
  int cBmpImages;
  HWND hwndMB;     // out: the menu bar window
  COLORREF clrBk;  // with SHCMBF_COLORBK: the bar's background
};
using PSHMENUBARINFO = SHMENUBARINFO*;

// The device's oldest record size, the least SHCreateMenuBar accepts.
#define SHMENUBARINFO_MIN_SIZE 36

// Toolbar values that the menu-bar data resource uses.
#define I_IMAGENONE (-2)
#define TBSTATE_ENABLED 0x04
#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_AUTOSIZE 0x0010
#define NOMENU 0xFFFF

struct SHACTIVATEINFO {
  DWORD cbSize;
  HWND hwndLastFocus;  // the focus when the window was last deactivated
  UINT fSipUp : 1;     // the input panel was up (never, here)
  UINT fSipOnDeactivation : 1;
  UINT fActive : 1;  // the window is active
  UINT fReserved : 29;
};
using PSHACTIVATEINFO = SHACTIVATEINFO*;

// SipShowIM
#define SIPF_OFF 0x00000000
#define SIPF_ON 0x00000001

BOOL SHInitExtraControls();
BOOL SHInitDialog(PSHINITDLGINFO pshidi);
// A bar of two soft keys in a strip below the owner's client area. A click on a key, or F1
// for the left and F2 for the right, sends WM_COMMAND with the key's command id to the owner.
// The bar never takes the focus. FALSE (hwndMB null) for a bad record, an unknown or child
// owner, or a resource that is missing or unreadable.
BOOL SHCreateMenuBar(SHMENUBARINFO* pmbi);
BOOL SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai,
                        DWORD dwFlags);
BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai);
BOOL SipShowIM(DWORD dwFlag);

namespace tapcel::aygshell {

// The strip's height in pixels: the device's bar is 26 pixels at its usual resolution.
inline constexpr int kMenuBarHeight = 26;

}  // namespace tapcel::aygshell
