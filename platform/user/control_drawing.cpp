// What the controls share: their font, measuring text in it, the one-pixel frame they draw and
// the notifications they send their parent.
#include <algorithm>

#include "platform/user/user_state.h"

namespace tapcel::user {

namespace {

// Lends use a memory DC with the control's font selected. When no DC can be made, use is not
// called, so callers set their fallback result beforehand. The old font goes back before the DC is
// deleted.
template <class F>
void WithFontDC(HWND control, F use) {
  HDC hdc = CreateCompatibleDC(nullptr);
  if (hdc == nullptr) {
    return;
  }
  HGDIOBJ old = SelectControlFont(hdc, control);
  use(hdc);
  SelectObject(hdc, old);
  DeleteDC(hdc);
}

}  // namespace

// Returns what was selected before, for the caller to put back. A control without a font leaves
// the DC as it is and gives null.
HGDIOBJ SelectControlFont(HDC hdc, HWND control) {
  Window* w = Lookup(control);
  return w != nullptr && w->font != nullptr ? SelectObject(hdc, w->font) : nullptr;
}

DWORD StyleOf(HWND control) {
  Window* w = Lookup(control);
  return w == nullptr ? 0 : w->style;
}

// The message is sent, not posted: the parent has handled it on return and may have destroyed the
// control.
void NotifyParent(HWND control, int code) {
  SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
               reinterpret_cast<LPARAM>(control));
}

// A count beyond the end is cut to the text's length: 10 on a three-letter text measures three
// letters.
int TextWidth(HWND control, const std::u16string& text, std::size_t count) {
  if (count == 0) {
    return 0;
  }
  int width = 0;
  WithFontDC(control, [&](HDC hdc) {
    SIZE size{0, 0};
    GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(std::min(count, text.size())), &size);
    width = size.cx;
  });
  return width;
}

int FontHeight(HWND control) {
  // Stays 12 when there is no DC or no usable metrics, so the result is above zero.
  int height = 12;
  WithFontDC(control, [&](HDC hdc) {
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(hdc, &metrics) && metrics.tmHeight > 0) {
      height = metrics.tmHeight;
    }
  });
  return height;
}

void FrameRect1(HDC hdc, const RECT& r, int colorIndex) {
  HBRUSH brush = GetSysColorBrush(colorIndex);
  const RECT sides[] = {{r.left, r.top, r.right, r.top + 1},
                        {r.left, r.bottom - 1, r.right, r.bottom},
                        {r.left, r.top, r.left + 1, r.bottom},
                        {r.right - 1, r.top, r.right, r.bottom}};
  for (const RECT& side : sides) {
    FillRect(hdc, &side, brush);
  }
}

}  // namespace tapcel::user
