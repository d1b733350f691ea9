// The settings editor's resources: strings 1, 3, 104 and 40006, icon 101, accelerator table 3,
// menu 102 with its menu-bar resource 102, and the entry dialog 103.
#include <cstddef>
#include <vector>

#include "platform/aygshell/aygshell.h"
#include "platform/user/user.h"
#include "settings/resource.h"

extern const unsigned char tapcel_setting_icon_32[];
extern const std::size_t tapcel_setting_icon_32_size;
extern const unsigned char tapcel_setting_icon_16[];
extern const std::size_t tapcel_setting_icon_16_size;

namespace {

using namespace tapcel::user;

std::vector<std::uint8_t> Bytes(const unsigned char* data, std::size_t size) {
  return std::vector<std::uint8_t>(data, data + size);
}

// Stores each value as 16 bits, low byte first: 40001 (0x9C41) becomes 0x41 0x9C. Higher bits are
// dropped, so a negative value keeps its low half, -2 giving 0xFE 0xFF.
std::vector<std::uint8_t> Words(std::initializer_list<int> words) {
  std::vector<std::uint8_t> bytes;
  for (int word : words) {
    bytes.push_back(static_cast<std::uint8_t>(word & 0xff));
    bytes.push_back(static_cast<std::uint8_t>((word >> 8) & 0xff));
  }
  return bytes;
}

// Two soft keys without images, enabled, sized to their texts, without sub-menus.
std::vector<std::uint8_t> MenuBarData() {
  constexpr int kAutoSize = TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE;
  // The menu's id and the button count come first, then seven words for each button, 16 words in
  // all. The count must match the groups that follow. The texts are given as string ids, so IDS_OK
  // and IDS_CANCEL must stay in the string table.
  return Words({IDR_MAIN_MENU, 2,                                                    //
                I_IMAGENONE, IDM_OK, TBSTATE_ENABLED, kAutoSize, IDS_OK, 0, NOMENU,  //
                I_IMAGENONE, IDM_CANCEL, TBSTATE_ENABLED, kAutoSize, IDS_CANCEL, 0, NOMENU});
}

DialogControl Control(const char16_t* className, int id, const char16_t* text, DWORD style, short x,
                      short y, short cx, short cy) {
  DialogControl c;
  c.className = className;
  c.id = id;
  c.text = text;
  c.style = style;
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  return c;
}

// Positions and sizes are in dialog units, which scale with the font named here, so a change of
// face or point size also resizes the form.
DialogTemplate EntryDialog() {
  constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
  constexpr DWORD kField = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  // The caption's button sends IDOK, which the dialog procedure takes as cancel; the form's own OK
  // button has the separate id IDC_ENTRY_OK.
  dialog.exStyle = WS_EX_CAPTIONOKBTN;
  dialog.cx = 137;
  dialog.cy = 141;
  dialog.caption = u"個別設定";
  dialog.fontFace = u"System";
  dialog.pointSize = 8;
  // The order of the controls is the Tab order: name, path, browse, parameter, OK, CANCEL. Labels
  // lack WS_TABSTOP and are passed over.
  dialog.controls = {
      Control(u"STATIC", IDC_STATIC, u"プログラム名", kLabel, 5, 5, 44, 10),
      Control(u"EDIT", IDC_NAME_FIELD, u"", kField, 5, 15, 74, 14),
      Control(u"STATIC", IDC_STATIC, u"プログラムパス", kLabel, 5, 30, 45, 10),
      Control(u"EDIT", IDC_PATH_FIELD, u"", kField, 5, 40, 130, 14),
      Control(u"BUTTON", IDC_BROWSE, u"参照", kButton, 5, 55, 45, 15),
      Control(u"STATIC", IDC_STATIC, u"パラメータ", kLabel, 5, 75, 45, 10),
      Control(u"EDIT", IDC_PARAM_FIELD, u"", kField, 5, 85, 74, 14),
      Control(u"BUTTON", IDC_ENTRY_OK, u"OK", kButton, 5, 115, 45, 15),
      Control(u"BUTTON", IDC_ENTRY_CANCEL, u"CANCEL", kButton, 90, 115, 45, 15),
  };
  return dialog;
}

ResourceTable MakeResources() {
  ResourceTable table;
  table.strings = {{IDS_APP_TITLE, u"TapcelSetting"},
                   {IDS_WINDOW_CLASS, u"TAPCELSETTING"},
                   {IDS_OK, u"OK"},
                   {IDS_CANCEL, u"CANCEL"}};
  table.icons.push_back({IDI_TAPCELSETTING,
                         {Bytes(tapcel_setting_icon_32, tapcel_setting_icon_32_size),
                          Bytes(tapcel_setting_icon_16, tapcel_setting_icon_16_size)}});
  // Ctrl+A and Ctrl+Q give commands no window acts on, so the keys do nothing.
  table.accelerators.push_back(
      {IDR_ACCELERATORS,
       {{FVIRTKEY | FCONTROL, 'A', IDM_CTRL_A}, {FVIRTKEY | FCONTROL, 'Q', IDM_CTRL_Q}}});
  MenuResource menu;
  menu.name = IDR_MAIN_MENU;
  // These are the same command ids the soft keys carry, so a handler need not tell the two sources
  // apart.
  menu.items = {{IDM_OK, u"OK"}, {IDM_CANCEL, u"CANCEL"}};
  table.menus.push_back(menu);
  // Shares the number 102 with the menu above; the type RT_RCDATA tells the two apart.
  table.data.push_back({RT_RCDATA, IDR_MAIN_MENU, MenuBarData()});
  table.dialogs.push_back({IDD_ENTRY, EntryDialog()});
  return table;
}

}  // namespace

const tapcel::user::ResourceTable& tapcel::user::ProgramResources() {
  // Built on the first call and kept until the process exits, so the returned reference stays
  // valid between calls.
  static const ResourceTable table = MakeResources();
  return table;
}
