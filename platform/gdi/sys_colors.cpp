#include "platform/gdi/sys_colors.h"

#include <array>

#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"

namespace tapcel::gdi {
namespace {

// The classic scheme, as COLORREF (0x00BBGGRR). 3D light is a lighter grey than the face so
// the outer top-left ring of a raised edge stays visible on it (the oldest schemes used the
// face colour there).
constexpr std::array<COLORREF, 25> kClassicColors = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(223, 223, 223),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
};

}  // namespace

int SysColorIndex(int index) {
  int plain = index & ~SYS_COLOR_INDEX_FLAG;
  if (plain < 0 || plain >= static_cast<int>(kClassicColors.size())) {
    return -1;
  }
  return plain;
}

COLORREF SysColor(int index) {
  int plain = SysColorIndex(index);
  return plain < 0 ? 0 : kClassicColors[static_cast<std::size_t>(plain)];
}

}  // namespace tapcel::gdi

COLORREF GetSysColor(int index) {
  return tapcel::gdi::SysColor(index);
}

HBRUSH GetSysColorBrush(int index) {
  int plain = tapcel::gdi::SysColorIndex(index);
  if (plain < 0) {
    return nullptr;
  }
  auto& state = tapcel::gdi::State();
  return tapcel::gdi::HandleOf<HBRUSH>(state.Stock(tapcel::gdi::kStockSysColorBrushBase + plain));
}
