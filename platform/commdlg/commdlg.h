// The common dialogs: the system's open-file dialog. The layer builds it from its own dialog
// manager and controls, sized as a full-screen device dialog.
#pragma once

#include "platform/base/wintypes.h"

// OPENFILENAME.Flags
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000

// CommDlgExtendedError
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003

// The record's size on the device, where pointers are 32 bits; callers written for it pass this.
#define OPENFILENAME_SIZE_DEVICE 76

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
  DWORD lStructSize;         // OPENFILENAME_SIZE_DEVICE or sizeof(OPENFILENAMEW)
  HWND hwndOwner;            // the window the dialog is modal to
  HINSTANCE hInstance;       // unused: no custom templates
  LPCWSTR lpstrFilter;       // pairs of display text and pattern, ended by an empty string
  LPWSTR lpstrCustomFilter;  // unused
  DWORD nMaxCustFilter;      // unused
  DWORD nFilterIndex;        // 1-based pair shown first; 0 means the first
  LPWSTR lpstrFile;          // in: the initial name (may be empty); out: the chosen full path
  DWORD nMaxFile;            // lpstrFile's size in characters, its terminating zero included
  LPWSTR lpstrFileTitle;     // out, optional: the chosen name without its folder
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;  // null or empty: the user's home folder
  LPCWSTR lpstrTitle;       // null: the dialog's own caption
  DWORD Flags;              // OFN_*
  WORD nFileOffset;         // out: where the name starts in lpstrFile
  // out: where the extension starts in lpstrFile; without one, the terminating zero's place,
  // and 0 for a name that ends with its dot, as the platform documents
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;  // unused: no hooks
  LPCWSTR lpTemplateName;  // unused
};
using LPOPENFILENAMEW = OPENFILENAMEW*;
using OPENFILENAME = OPENFILENAMEW;
using LPOPENFILENAME = OPENFILENAMEW*;

// Shows the dialog modally; TRUE with the chosen path in lpstrFile ('/'-separated, absolute),
// FALSE when cancelled or failed (CommDlgExtendedError then tells which: 0 for a cancel).
BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn);
DWORD CommDlgExtendedError();
