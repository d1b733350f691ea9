// The shell: a file's icon as the desktop shows it, and starting programs and documents.
// SHGetFileInfo looks the icon up in the desktop's icon theme; ShellExecuteEx starts an
// executable directly (no command shell ever sees its parameters) or opens any other file, a
// folder or a URL with the desktop's default application.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/last_error.h"  // GetLastError
#include "platform/base/wintypes.h"
#include "platform/user/window.h"  // SW_SHOW and the other show commands

using DWORD_PTR = std::uintptr_t;

// SHGetFileInfo flags
#define SHGFI_LARGEICON 0x000
#define SHGFI_SMALLICON 0x001
#define SHGFI_ICON 0x100

// ShellExecuteEx masks
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_FLAG_NO_UI 0x00000400

// Reasons for a failed ShellExecuteEx, read back with GetLastError() (or the record's
// hInstApp, which carries the matching SE_ERR_ value as the device's shell does).
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_BAD_FORMAT 11
#define ERROR_INVALID_PARAMETER 87
#define ERROR_NO_ASSOCIATION 1155

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31
// Our own value for a refused parameter string; the device's shell has none for it.
#define SE_ERR_BADPARAMS 87

struct SHFILEINFO {
  HICON hIcon;
  int iIcon;
  DWORD dwAttributes;
  WCHAR szDisplayName[260];
  WCHAR szTypeName[80];
};

struct SHELLEXECUTEINFO {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  LPVOID lpIDList;
  LPCWSTR lpClass;
  void* hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
};
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFO*;
using SHELLEXECUTEINFOW = SHELLEXECUTEINFO;
#define ShellExecuteExW ShellExecuteEx

// With SHGFI_ICON: the shell's icon of the file, large (SM_CXICON wide) or small (half of it),
// into psfi->hIcon; the caller destroys it with DestroyIcon. Gives 1 with an icon, 0 (and a
// null hIcon) when the path names no existing file.
DWORD_PTR SHGetFileInfo(LPCWSTR path, DWORD fileAttributes, SHFILEINFO* psfi, UINT size,
                        UINT flags);

// Verb "open" or null. On failure gives FALSE, sets the reason for GetLastError and, unless
// SEE_MASK_FLAG_NO_UI is set, tells the user in a message box.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);

// Releases a process handle that ShellExecuteEx gave; FALSE for a handle it does not know.
BOOL CloseHandle(HANDLE handle);
// The process id behind a process handle; 0 for a handle the shell does not know.
DWORD GetProcessId(HANDLE process);

namespace tapcel::shell {

// The words of a parameter string: blanks (space, tab) separate words; single quotes keep
// everything literal; double quotes keep everything literal except \" and \\; outside quotes a
// backslash takes the next character literally. Nothing else is special. False for an unclosed
// quote or a lone backslash at the end, which are refused rather than guessed at.
bool SplitParameters(const std::u16string& text, std::vector<std::u16string>* words);

}  // namespace tapcel::shell
