// The entry dialog, template 103: one form to add an entry and one to edit the selected one,
// with the duplicate-name warning and the browse button.
#include "platform/crt/crt.h"
#include "settings/entry_store.h"
#include "settings/list_box_rows.h"
#include "settings/list_operations.h"
#include "settings/picked_path.h"
#include "settings/resource.h"
#include "settings/tapcel_setting.h"

namespace {

constexpr DWORD kPickerFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
// Two zero-terminated strings and the zero that ends the list.
constexpr char16_t kPickerFilter[] = u"すべてのﾌｧｲﾙ (*.*)\0*.*\0";

std::u16string FieldText(HWND hDlg, int id) {
  char16_t text[kEntryTextSize] = {};
  GetDlgItemTextW(hDlg, id, text, static_cast<int>(kEntryTextSize));
  return text;
}

EntryFields ReadFields(HWND hDlg) {
  return {FieldText(hDlg, IDC_NAME_FIELD), FieldText(hDlg, IDC_PATH_FIELD),
          FieldText(hDlg, IDC_PARAM_FIELD)};
}

void ShowDuplicateWarning() {
  MessageBoxW(nullptr, u"同名の設定が存在します。\nプログラム名を変更してください。", u"警告",
              MB_OK);
}

void FillEditForm(HWND hDlg) {
  ListBoxRows rows(g_hwndEntryList);
  // A row without an entry (a broken invariant) leaves the fields empty.
  const ProgramEntry* entry = EntryStore::At(EntryIndexOfRow(rows, rows.Selected()));
  if (entry == nullptr) {
    return;
  }
  SetDlgItemTextW(hDlg, IDC_NAME_FIELD, entry->name);
  SetDlgItemTextW(hDlg, IDC_PATH_FIELD, entry->path);
  SetDlgItemTextW(hDlg, IDC_PARAM_FIELD, entry->param);
}

void Browse(HWND hDlg) {
  char16_t file[kEntryTextSize] = {};
  OPENFILENAME ofn{};
  ofn.lStructSize = OPENFILENAME_SIZE_DEVICE;
  ofn.hwndOwner = hDlg;
  ofn.lpstrFilter = kPickerFilter;
  ofn.lpstrFile = file;
  ofn.nMaxFile = kEntryTextSize;
  ofn.lpstrInitialDir = u"";
  ofn.lpstrTitle = u"プログラムを選択する...";
  ofn.Flags = kPickerFlags;
  if (PickProgramFile(&ofn) == 1) {
    ApplyPickedPath(hDlg, file);
  }
}

INT_PTR EntryDlgProc(HWND hDlg, UINT message, WPARAM wParam, bool editForm) {
  switch (message) {
    case WM_INITDIALOG: {
      SHINITDLGINFO shidi{};
      shidi.dwMask = SHIDIM_FLAGS;
      shidi.hDlg = hDlg;
      shidi.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
      SHInitDialog(&shidi);
      if (editForm) {
        FillEditForm(hDlg);
      }
      // The device's Enter gives IDOK, which no button answers; here Enter is the dialog's OK.
      SendMessageW(hDlg, DM_SETDEFID, IDC_ENTRY_OK, 0);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_BROWSE:
          Browse(hDlg);
          return FALSE;
        case IDC_ENTRY_OK:
          if (editForm ? CommitEdit(hDlg) : CommitAdd(hDlg)) {
            EndDialog(hDlg, IDC_ENTRY_OK);
          }
          return TRUE;
        // The caption button (IDOK), which the device leaves to the program, and Escape
        // (IDCANCEL) cancel, as a desktop user expects of them.
        case IDOK:
        case IDCANCEL:
        case IDC_ENTRY_CANCEL:
          EndDialog(hDlg, IDC_ENTRY_CANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

INT_PTR CALLBACK AddEntryDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
  return EntryDlgProc(hDlg, message, wParam, false);
}

INT_PTR CALLBACK EditEntryDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
  return EntryDlgProc(hDlg, message, wParam, true);
}

bool CommitAdd(HWND hDlg) {
  ListBoxRows rows(g_hwndEntryList);
  if (AddEntry(rows, ReadFields(hDlg)) == CommitResult::kDuplicateName) {
    ShowDuplicateWarning();
    return false;
  }
  return true;
}

bool CommitEdit(HWND hDlg) {
  ListBoxRows rows(g_hwndEntryList);
  if (EditEntry(rows, ReadFields(hDlg)) == CommitResult::kDuplicateName) {
    ShowDuplicateWarning();
    return false;
  }
  return true;
}

void ApplyPickedPath(HWND hDlg, const char16_t* path) {
  const std::u16string name(PickedFileName(path));
  SetDlgItemTextW(hDlg, IDC_NAME_FIELD, name.c_str());
  SetDlgItemTextW(hDlg, IDC_PATH_FIELD, path);
}
