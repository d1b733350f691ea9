// Dialog units: a quarter of the dialog font's average character width across, an eighth of
// its height down.
#include <cstring>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

// Points to pixels at 96 dots per inch, the desktop's usual resolution.
LONG PointsToHeight(int points) {
  return -((points * 96 + 36) / 72);
}

constexpr char16_t kLatinLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace

namespace tapcel::user {

HFONT CreateDialogFont(const DialogTemplate& dialog, bool* owned) {
  *owned = false;
  if ((dialog.style & DS_SETFONT) == 0 || dialog.pointSize <= 0) {
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  }
  LOGFONTW font{};
  font.lfHeight = PointsToHeight(dialog.pointSize);
  font.lfWeight = 400;
  std::u16string face = ToString(dialog.fontFace);
  face.copy(font.lfFaceName, std::min<std::size_t>(face.size(), 31));
  HFONT created = CreateFontIndirectW(&font);
  if (created == nullptr) {
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  }
  *owned = true;
  return created;
}

// The platform's rule: the width is the extent of the 52 Latin letters over 26, halved and
// rounded; the height is the font's height.
void MeasureBaseUnits(HFONT font, int* baseX, int* baseY) {
  *baseX = 4;
  *baseY = 8;
  HDC hdc = CreateCompatibleDC(nullptr);
  if (hdc == nullptr) {
    return;
  }
  HGDIOBJ old = SelectObject(hdc, font);
  SIZE extent{0, 0};
  TEXTMETRICW metrics{};
  if (GetTextExtentPoint32W(hdc, kLatinLetters, 52, &extent) && extent.cx > 0) {
    *baseX = (extent.cx / 26 + 1) / 2;
  }
  if (GetTextMetricsW(hdc, &metrics) && metrics.tmHeight > 0) {
    *baseY = metrics.tmHeight;
  }
  SelectObject(hdc, old);
  DeleteDC(hdc);
}

}  // namespace tapcel::user

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  DialogInfo* info = DialogOf(dialog);
  if (info == nullptr || rect == nullptr) {
    return FALSE;
  }
  rect->left = rect->left * info->baseX / 4;
  rect->right = rect->right * info->baseX / 4;
  rect->top = rect->top * info->baseY / 8;
  rect->bottom = rect->bottom * info->baseY / 8;
  return TRUE;
}

LONG GetDialogBaseUnits() {
  int baseX = 4;
  int baseY = 8;
  MeasureBaseUnits(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), &baseX, &baseY);
  return MAKELONG(baseX, baseY);
}
