// The open-file dialog's procedure: lists a folder, follows the name field and the list, and
// ends with the chosen path or a cancel. Enter and the left soft key both arrive as IDOK.
#include "platform/commdlg/open_dialog.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/aygshell/aygshell.h"
#include "platform/commdlg/open_dialog_layout.h"
#include "platform/commdlg/path_rules.h"
#include "platform/crt/utf.h"

namespace tapcel::commdlg {
namespace {

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

OpenDialog* DialogState(HWND dialog) {
  return reinterpret_cast<OpenDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

std::u16string ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(item)), u'\0');
  GetWindowTextW(item, text.data(), static_cast<int>(text.size()) + 1);
  return text;
}

void Place(HWND dialog, int id, const RECT& r) {
  MoveWindow(GetDlgItem(dialog, id), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void LayOut(HWND dialog) {
  RECT client;
  GetClientRect(dialog, &client);
  OpenDialogLayout layout = LayOutOpenDialog(client.right, client.bottom);
  Place(dialog, kNameLabelId, layout.nameLabel);
  Place(dialog, kNameEditId, layout.nameEdit);
  Place(dialog, kTypeLabelId, layout.typeLabel);
  Place(dialog, kTypeTextId, layout.typeText);
  Place(dialog, kFolderTextId, layout.folderText);
  Place(dialog, kFileListId, layout.list);
}

void ShowFolder(HWND dialog, OpenDialog& d, const std::string& folder) {
  d.folder = folder;
  d.entries = ShownEntries(ReadFolder(folder), d.patterns);
  d.hasParentRow = folder != "/";
  HWND list = GetDlgItem(dialog, kFileListId);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  if (d.hasParentRow) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kParentRow));
  }
  for (const FolderEntry& entry : d.entries) {
    std::u16string row = RowText(entry);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
  }
  SetDlgItemTextW(dialog, kFolderTextId, crt::Utf16FromUtf8(folder).c_str());
}

void Refuse(HWND dialog, const OpenDialog& d, const std::u16string& name, LPCWSTR why) {
  std::u16string text = name + u"\n" + why + u"\n" + kCheckTheName;
  MessageBoxW(dialog, text.c_str(), d.caption.c_str(), MB_OK | MB_ICONWARNING);
}

// A typed name without an extension takes lpstrDefExt when the name as typed is not there.
std::string WithDefaultExtension(const OpenDialog& d, const std::string& path) {
  LPCWSTR ext = d.record->lpstrDefExt;
  if (ext == nullptr || ext[0] == 0 || HasExtension(path) || Exists(path)) {
    return path;
  }
  return path + "." + crt::Utf8FromUtf16(ext);
}

void Choose(HWND dialog, OpenDialog& d, const std::string& path) {
  DWORD flags = d.record->Flags;
  std::u16string shown = crt::Utf16FromUtf8(path);
  if ((flags & OFN_FILEMUSTEXIST) != 0 && (!Exists(path) || IsFolder(path))) {
    Refuse(dialog, d, shown, kFileNotFound);
    return;
  }
  if ((flags & OFN_PATHMUSTEXIST) != 0 && !IsFolder(ParentFolder(path))) {
    Refuse(dialog, d, shown, kFolderNotFound);
    return;
  }
  d.chosen = shown;
  EndDialog(dialog, IDOK);
}

void Enter(HWND dialog, OpenDialog& d, const std::string& folder) {
  ShowFolder(dialog, d, folder);
  SetDlgItemTextW(dialog, kNameEditId, u"");
}

void ActivateRow(HWND dialog, OpenDialog& d, int row) {
  if (row < 0) {
    return;
  }
  if (d.hasParentRow && row == 0) {
    Enter(dialog, d, ParentFolder(d.folder));
    return;
  }
  std::size_t index = static_cast<std::size_t>(row - (d.hasParentRow ? 1 : 0));
  if (index >= d.entries.size()) {
    return;
  }
  const FolderEntry& entry = d.entries[index];
  std::string path = JoinPath(d.folder, entry.name);
  if (entry.folder) {
    Enter(dialog, d, path);
  } else {
    Choose(dialog, d, path);
  }
}

void ActivateTyped(HWND dialog, OpenDialog& d, const std::u16string& typed) {
  if (IsPatternText(typed)) {
    d.patterns = typed;  // a pattern typed filters the list, as the platform's dialog does
    ShowFolder(dialog, d, d.folder);
    return;
  }
  std::string path = ResolveTypedPath(d.folder, crt::Utf8FromUtf16(typed), d.home);
  if (IsFolder(path)) {
    Enter(dialog, d, path);
    return;
  }
  Choose(dialog, d, WithDefaultExtension(d, path));
}

// Enter or the "開く" key: the list's selected row when the list has the focus, else what the
// name field holds (or, when it is empty, the selected row).
void Open(HWND dialog, OpenDialog& d) {
  HWND list = GetDlgItem(dialog, kFileListId);
  int selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
  std::u16string typed = ItemText(dialog, kNameEditId);
  if ((GetFocus() == list && selected >= 0) || typed.empty()) {
    ActivateRow(dialog, d, selected);
  } else {
    ActivateTyped(dialog, d, typed);
  }
}

// A file row picked in the list shows its name in the name field.
void SelectionChanged(HWND dialog, const OpenDialog& d) {
  int row = static_cast<int>(SendDlgItemMessageW(dialog, kFileListId, LB_GETCURSEL, 0, 0));
  std::size_t index = static_cast<std::size_t>(row - (d.hasParentRow ? 1 : 0));
  if (row < 0 || (d.hasParentRow && row == 0) || index >= d.entries.size() ||
      d.entries[index].folder) {
    return;
  }
  SetDlgItemTextW(dialog, kNameEditId, crt::Utf16FromUtf8(d.entries[index].name).c_str());
}

BOOL InitDialog(HWND dialog, OpenDialog& d) {
  CreateSoftKeys(dialog);
  SHINITDLGINFO init{};
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = dialog;
  init.dwFlags = SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
  SHInitDialog(&init);
  LayOut(dialog);
  std::vector<FilterPair> filters = ParseFilterPairs(d.record->lpstrFilter);
  int shown = ShownFilterPair(d.record->nFilterIndex, filters.size());
  if (shown >= 0) {
    d.patterns = filters[static_cast<std::size_t>(shown)].patterns;
    SetDlgItemTextW(dialog, kTypeTextId, filters[static_cast<std::size_t>(shown)].display.c_str());
  }
  ShowFolder(dialog, d, StartFolder(d.record->lpstrInitialDir, d.home));
  // The initial name is read up to its zero or the buffer's end, whichever comes first.
  const OPENFILENAMEW& r = *d.record;
  std::u16string initial;
  for (DWORD i = 0; r.lpstrFile != nullptr && i < r.nMaxFile && r.lpstrFile[i] != 0; ++i) {
    initial += r.lpstrFile[i];
  }
  SetDlgItemTextW(dialog, kNameEditId, initial.c_str());
  return TRUE;  // the focus goes to the first tab stop, the name field
}

}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/' && IsFolder(home)) {
    return NormalizePath(home);
  }
  const passwd* entry = getpwuid(getuid());
  if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
    return NormalizePath(entry->pw_dir);
  }
  return "/";
}

std::string StartFolder(LPCWSTR initialDir, const std::string& home) {
  if (initialDir == nullptr || initialDir[0] == 0) {
    return home;
  }
  // A relative folder is taken from the working folder, as the platform does; one that is not
  // there gives the home folder rather than an empty list.
  std::string path = crt::Utf8FromUtf16(initialDir);
  if (path[0] != '/') {
    char* cwd = getcwd(nullptr, 0);
    path = JoinPath(cwd != nullptr ? cwd : "/", path);
    std::free(cwd);
  }
  path = NormalizePath(path);
  return IsFolder(path) ? path : home;
}

INT_PTR CALLBACK OpenDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
  }
  OpenDialog* d = DialogState(dialog);
  if (d == nullptr) {
    return FALSE;
  }
  switch (message) {
    case WM_INITDIALOG:
      return InitDialog(dialog, *d);
    case WM_SIZE:
      LayOut(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          Open(dialog, *d);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        case kFileListId:
          if (HIWORD(wParam) == LBN_SELCHANGE) {
            SelectionChanged(dialog, *d);
          } else if (HIWORD(wParam) == LBN_DBLCLK) {
            ActivateRow(
                dialog, *d,
                static_cast<int>(SendDlgItemMessageW(dialog, kFileListId, LB_GETCURSEL, 0, 0)));
          }
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace tapcel::commdlg
