// The open-file dialog's template and soft keys. The keys come from a menu resource of the
// dialog's own module, registered with the layer on each use (a fresh layer forgets it).
#include "platform/aygshell/aygshell.h"
#include "platform/commdlg/open_dialog.h"
#include "platform/commdlg/open_dialog_layout.h"

namespace tapcel::commdlg {
namespace {

constexpr int kSoftKeyMenu = 1;

const user::ResourceTable& Resources() {
  static const user::ResourceTable table = [] {
    user::ResourceTable t;
    user::MenuResource keys;
    keys.name = kSoftKeyMenu;
    keys.items = {{IDOK, kOpenKey, MF_STRING, {}}, {IDCANCEL, kCancelKey, MF_STRING, {}}};
    t.menus.push_back(keys);
    return t;
  }();
  return table;
}

// The module that holds the resources: the table's own address names it.
HINSTANCE Module() {
  return reinterpret_cast<HINSTANCE>(const_cast<user::ResourceTable*>(&Resources()));
}

}  // namespace

user::DialogTemplate OpenDialogTemplate(const std::u16string& caption) {
  user::DialogTemplate t;
  // SHInitDialog sizes the dialog; the layout follows every size it is given.
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.cx = 160;
  t.cy = 180;
  t.caption = caption.c_str();
  t.fontFace = u"System";
  t.pointSize = 9;
  constexpr DWORD kShown = WS_VISIBLE;
  t.controls = {
      {u"STATIC", kNameLabel, kNameLabelId, kShown | SS_LEFT, 0, 0, 0, 0, 0},
      {u"EDIT", u"", kNameEditId, kShown | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0, 0},
      {u"STATIC", kTypeLabel, kTypeLabelId, kShown | SS_LEFT, 0, 0, 0, 0, 0},
      {u"STATIC", u"", kTypeTextId, kShown | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, 0},
      {u"STATIC", u"", kFolderTextId, kShown | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, 0},
      {u"LISTBOX", nullptr, kFileListId,
       kShown | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0,
       0},
  };
  return t;
}

void CreateSoftKeys(HWND dialog) {
  user::RegisterResources(Module(), &Resources());
  SHMENUBARINFO bar{};
  bar.cbSize = sizeof(bar);
  bar.hwndParent = dialog;
  bar.dwFlags = SHCMBF_HMENU;
  bar.nToolBarId = kSoftKeyMenu;
  bar.hInstRes = Module();
  SHCreateMenuBar(&bar);
}

}  // namespace tapcel::commdlg
