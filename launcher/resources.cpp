// The launcher's resources: dialog 102, the application icon 128, the soft-key menu 129 and
// the resolution-aware declaration.
#include <cstddef>
#include <vector>

#include "launcher/resource.h"
#include "platform/user/user.h"

// The arrays are declared without a bound, so sizeof cannot give their length and each comes with
// its size.
extern const unsigned char tapcel_es_icon_48[];
extern const std::size_t tapcel_es_icon_48_size;
extern const unsigned char tapcel_es_icon_32[];
extern const std::size_t tapcel_es_icon_32_size;
extern const unsigned char tapcel_es_icon_16[];
extern const std::size_t tapcel_es_icon_16_size;

namespace {

// Copies the bytes; data must point to at least size of them.
std::vector<std::uint8_t> Bytes(const unsigned char* data, std::size_t size) {
  return std::vector<std::uint8_t>(data, data + size);
}

tapcel::user::ResourceTable MakeResources() {
  using namespace tapcel::user;
  ResourceTable table;

  DialogTemplate dialog{};
  // DS_SETFONT makes the font face and point size set below count.
  dialog.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  dialog.exStyle = WS_EX_APPWINDOW | WS_EX_CAPTIONOKBTN;
  dialog.x = 0;
  dialog.y = 0;
  // Dialog units, not pixels; OnInitDialog moves the window to 280 x 375 pixels, so this size does
  // not last.
  dialog.cx = 156;
  dialog.cy = 129;
  dialog.caption = u"Tapcel[es]";
  dialog.fontFace = u"MS UI Gothic";
  dialog.pointSize = 9;
  table.dialogs.push_back({IDD_TAPCEL_ES_DIALOG, dialog});

  table.icons.push_back({IDR_MAINFRAME,
                         {Bytes(tapcel_es_icon_48, tapcel_es_icon_48_size),
                          Bytes(tapcel_es_icon_32, tapcel_es_icon_32_size),
                          Bytes(tapcel_es_icon_16, tapcel_es_icon_16_size)}});

  MenuResource menu;
  menu.name = IDR_MENU_PAGES;
  // The command ids must match the ON_COMMAND lines in the dialog's message map, or the soft keys
  // do nothing. The second item is the right soft key.
  menu.items.push_back({IDM_PREV_PAGE, u"前のページ", MF_STRING, {}});
  menu.items.push_back({IDM_NEXT_PAGE, u"次のページ", MF_STRING, {}});
  table.menus.push_back(menu);

  // HI_RES_AWARE: the window, cells and labels keep their pixel sizes on every screen.
  table.data.push_back({ResourceName(u"CEUX"), ResourceName(u"HI_RES_AWARE"), {1, 0}});
  return table;
}

}  // namespace

const tapcel::user::ResourceTable& tapcel::user::ProgramResources() {
  // Built at the first call and kept until the program ends, so callers may hold the reference.
  static const ResourceTable table = MakeResources();
  return table;
}
