// The open-file dialog's window side: its template, its dialog procedure and what it keeps
// while it is open. GetOpenFileNameW (get_open_file_name.cpp) runs it modally.
#pragma once

#include <string>
#include <vector>

#include "platform/base/layer_state.h"
#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/file_filter.h"
#include "platform/commdlg/folder_listing.h"
#include "platform/user/user.h"

namespace tapcel::commdlg {

// The dialog's own texts, the device's.
inline constexpr char16_t kDefaultCaption[] = u"開く";
inline constexpr char16_t kOpenKey[] = u"開く";
inline constexpr char16_t kCancelKey[] = u"キャンセル";
inline constexpr char16_t kNameLabel[] = u"名前:";
inline constexpr char16_t kTypeLabel[] = u"種類:";
inline constexpr char16_t kFileNotFound[] = u"ファイルが見つかりません。";
inline constexpr char16_t kFolderNotFound[] = u"フォルダが見つかりません。";
inline constexpr char16_t kCheckTheName[] = u"名前を確かめてください。";

// One open dialog: made by GetOpenFileNameW, handed to the dialog as its creation parameter.
struct OpenDialog {
  OPENFILENAMEW* record = nullptr;
  std::u16string caption;
  std::u16string patterns;  // the shown filter's, or a pattern typed in the name field
  std::string home;
  std::string folder;                // the folder listed, absolute and normalised
  bool hasParentRow = false;         // the list's first row is kParentRow
  std::vector<FolderEntry> entries;  // the rows after it, in order
  std::u16string chosen;             // the path chosen, once the dialog ends with IDOK
};

// The user's home folder: $HOME when it is an absolute folder, else the password entry's.
std::string HomeFolder();
// The folder the dialog starts in: lpstrInitialDir when it names a folder, else the home.
std::string StartFolder(LPCWSTR initialDir, const std::string& home);

// The template GetOpenFileNameW runs, with the caption given.
user::DialogTemplate OpenDialogTemplate(const std::u16string& caption);
// The soft keys "開く" (IDOK) and "キャンセル" (IDCANCEL) under the dialog.
void CreateSoftKeys(HWND dialog);

INT_PTR CALLBACK OpenDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The error CommDlgExtendedError gives, kept for the process as the platform does.
struct CommdlgState : ServiceState {
  DWORD lastError = 0;
};
CommdlgState& State();

}  // namespace tapcel::commdlg
