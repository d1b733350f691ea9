// GetOpenFileNameW and CommDlgExtendedError: the record is checked, the dialog runs modally
// over its owner, and the chosen path is written back.
#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/open_dialog.h"
#include "platform/commdlg/record_result.h"

namespace tapcel::commdlg {

CommdlgState& State() {
  return Layer().Of<CommdlgState>(Service::Commdlg);
}

}  // namespace tapcel::commdlg

using namespace tapcel::commdlg;

namespace {

BOOL Fail(DWORD error) {
  State().lastError = error;
  return FALSE;
}

}  // namespace

// OFN_ALLOWMULTISELECT with OFN_EXPLORER lets the device's dialog return several names; this
// one always returns one file, which is what its callers read.
BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn) {
  State().lastError = 0;
  if (lpofn == nullptr || lpofn->lpstrFile == nullptr) {
    return Fail(CDERR_INITIALIZATION);
  }
  if (!IsAcceptedRecordSize(lpofn->lStructSize)) {
    return Fail(CDERR_STRUCTSIZE);
  }
  if (lpofn->nMaxFile == 0) {
    return Fail(FNERR_BUFFERTOOSMALL);  // no path fits: nothing to show the dialog for
  }
  OpenDialog dialog;
  dialog.record = lpofn;
  dialog.caption = lpofn->lpstrTitle != nullptr && lpofn->lpstrTitle[0] != 0
                       ? std::u16string(lpofn->lpstrTitle)
                       : std::u16string(kDefaultCaption);
  dialog.home = HomeFolder();
  tapcel::user::DialogTemplate t = OpenDialogTemplate(dialog.caption);
  // The layer never changes the working folder here, so OFN_NOCHANGEDIR always holds.
  INT_PTR result = DialogBoxIndirectParamW(nullptr, &t, lpofn->hwndOwner, OpenDialogProc,
                                           reinterpret_cast<LPARAM>(&dialog));
  if (result == -1) {
    return Fail(CDERR_INITIALIZATION);
  }
  if (result != IDOK) {
    return FALSE;
  }
  DWORD error = WriteChosenPath(*lpofn, dialog.chosen);
  return error == 0 ? TRUE : Fail(error);
}

DWORD CommDlgExtendedError() {
  return State().lastError;
}
