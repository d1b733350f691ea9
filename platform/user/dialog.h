// Dialogs, the dialog manager, the controls' constants and the message box.
#pragma once

#include <vector>

#include "platform/base/wintypes.h"
#include "platform/user/window.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Standard command ids
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDC_STATIC (-1)

// Dialog styles
#define DS_ABSALIGN 0x01
#define DS_SETFONT 0x40
#define DS_MODALFRAME 0x80
#define DS_SETFOREGROUND 0x200
#define DS_3DLOOK 0x0004
#define DS_CONTROL 0x0400
#define DS_CENTER 0x0800

// Dialog manager messages
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// WM_GETDLGCODE answers
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Button styles, notifications and messages
#define BS_PUSHBUTTON 0x00000000
#define BS_DEFPUSHBUTTON 0x00000001
#define BS_CHECKBOX 0x00000002
#define BS_AUTOCHECKBOX 0x00000003
#define BS_RADIOBUTTON 0x00000004
#define BS_AUTORADIOBUTTON 0x00000009
#define BS_OWNERDRAW 0x0000000B
#define BS_TYPEMASK 0x0000000F
#define BS_LEFT 0x00000100
#define BS_RIGHT 0x00000200
#define BS_CENTER 0x00000300
#define BS_MULTILINE 0x00002000
#define BS_NOTIFY 0x00004000
#define BN_CLICKED 0
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

// Static styles
#define SS_LEFT 0x00000000
#define SS_CENTER 0x00000001
#define SS_RIGHT 0x00000002
#define SS_ICON 0x00000003
#define SS_BITMAP 0x0000000E
#define SS_LEFTNOWORDWRAP 0x0000000C
#define SS_TYPEMASK 0x0000001F
#define SS_NOPREFIX 0x00000080
#define SS_NOTIFY 0x00000100
#define SS_CENTERIMAGE 0x00000200
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173

// Edit styles and messages (the EDIT control arrives with the settings editor)
#define ES_LEFT 0x0000
#define ES_CENTER 0x0001
#define ES_RIGHT 0x0002
#define ES_MULTILINE 0x0004
#define ES_AUTOVSCROLL 0x0040
#define ES_AUTOHSCROLL 0x0080
#define ES_READONLY 0x0800
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_REPLACESEL 0x00C2
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400

// List box styles, messages and notifications (the LISTBOX control arrives with the settings
// editor)
#define LBS_NOTIFY 0x0001
#define LBS_SORT 0x0002
#define LBS_NOINTEGRALHEIGHT 0x0100
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETCURSEL 0x0186
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_SETTOPINDEX 0x0197
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2

// Message box
#define MB_OK 0x00000000
#define MB_OKCANCEL 0x00000001
#define MB_YESNO 0x00000004
#define MB_ICONHAND 0x00000010
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020
#define MB_ICONEXCLAMATION 0x00000030
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_APPLMODAL 0x00000000
#define MB_SETFOREGROUND 0x00010000
#define MB_TOPMOST 0x00040000

// A dialog template: a plain struct, not the platform's packed binary form. Positions and
// sizes are in dialog units; MapDialogRect turns them into pixels with the dialog's font.
namespace tapcel::user {

// Every field starts at zero, so a template filled in field by field (a local declared without
// braces included) never carries an indeterminate caption or position.
struct DialogControl {
  LPCWSTR className = nullptr;  // u"BUTTON", u"STATIC", u"EDIT", u"LISTBOX" or a registered class
  LPCWSTR text = nullptr;       // may be null
  int id = 0;
  DWORD style = 0;  // WS_CHILD and WS_VISIBLE as the template says; WS_CHILD is always added
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  LPCWSTR caption = nullptr;  // may be null
  // With DS_SETFONT; the layer draws every face with its one Gothic font.
  LPCWSTR fontFace = nullptr;
  int pointSize = 0;                    // with DS_SETFONT
  std::vector<DialogControl> controls;  // in tab order
  // The window class of the dialog, registered by the program with DefDlgProcW as its
  // procedure and DLGWINDOWEXTRA window bytes; null: the dialog class u"#32770".
  LPCWSTR className = nullptr;
};

}  // namespace tapcel::user

using DLGTEMPLATE = tapcel::user::DialogTemplate;
using LPCDLGTEMPLATEW = const tapcel::user::DialogTemplate*;
using LPCDLGTEMPLATE = LPCDLGTEMPLATEW;

// Dialogs. A dialog's window procedure is DefDlgProcW, which calls the dialog procedure first
// and takes its TRUE as "handled", with the result in DWLP_MSGRESULT.
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM param);
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM param);
#define CreateDialogW(i, t, o, p) CreateDialogParamW(i, t, o, p, 0)
// Modal: the owner is disabled while the nested loop runs; returns the EndDialog result, or -1
// when the dialog cannot be created. A WM_QUIT seen by the loop ends it and is posted again.
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM param);
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM param);
#define DialogBoxW(i, t, o, p) DialogBoxParamW(i, t, o, p, 0)
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Escape: WM_COMMAND IDCANCEL; Enter: the default push button's id, else IDOK; Tab and
// Shift+Tab: the next and previous WS_TABSTOP control; Space: presses the focused button
// (the button does that itself). TRUE when the message was for the dialog and is handled.
BOOL IsDialogMessageW(HWND dialog, MSG* msg);
HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int bufferSize);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Dialog units to pixels: x * base width / 4, y * base height / 8, where the base width is the
// average width of the 52 Latin letters in the dialog's font and the base height its height.
BOOL MapDialogRect(HWND dialog, RECT* rect);
// The base units of the system font: LOWORD width, HIWORD height.
LONG GetDialogBaseUnits();

// Modal, owned by hwnd (disabled while it runs), sized to its text, centred on the screen;
// dismissed with Enter, Space, Escape or a click on OK. Returns IDOK (IDCANCEL for the Escape
// of an MB_OKCANCEL box); 0 when it cannot be shown.
int MessageBoxW(HWND hwnd, LPCWSTR text, LPCWSTR caption, UINT type);
