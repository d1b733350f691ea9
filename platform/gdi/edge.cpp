// DrawEdge: the classic 3D frames, one-pixel rings drawn from the outside of the rectangle in.
//
//   part               top and left      bottom and right
//   BDR_RAISEDOUTER    COLOR_3DLIGHT     COLOR_3DDKSHADOW
//   BDR_RAISEDINNER    COLOR_BTNHIGHLIGHT COLOR_BTNSHADOW
//   BDR_SUNKENOUTER    COLOR_BTNSHADOW   COLOR_BTNHIGHLIGHT
//   BDR_SUNKENINNER    COLOR_3DDKSHADOW  COLOR_3DLIGHT
//
// A part left out of edge takes no ring, so the next part moves out to the rectangle.
// In each ring the bottom-and-right colour owns the top-right and bottom-left corner pixels.
#include "platform/gdi/canvas.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/sys_colors.h"

namespace tapcel::gdi {
namespace {

struct RingColors {
  COLORREF topLeft;
  COLORREF bottomRight;
};

RingColors OuterColors(UINT edge) {
  if (edge & BDR_RAISEDOUTER) {
    return {SysColor(COLOR_3DLIGHT), SysColor(COLOR_3DDKSHADOW)};
  }
  return {SysColor(COLOR_BTNSHADOW), SysColor(COLOR_BTNHIGHLIGHT)};
}

RingColors InnerColors(UINT edge) {
  if (edge & BDR_RAISEDINNER) {
    return {SysColor(COLOR_BTNHIGHLIGHT), SysColor(COLOR_BTNSHADOW)};
  }
  return {SysColor(COLOR_3DDKSHADOW), SysColor(COLOR_3DLIGHT)};
}

void FillSurface(Canvas& canvas, LONG left, LONG top, LONG right, LONG bottom, COLORREF color) {
  canvas.Fill(canvas.ToSurface(RECT{left, top, right, bottom}), PixelFromColorref(color));
}

// One ring just inside r on the sides named by flags; then r shrinks past the ring on those
// sides.
void DrawRing(Canvas& canvas, RECT& r, RingColors colors, UINT flags) {
  if (IsEmptyRect(r)) {
    return;
  }
  // The top and left stop short of a corner that a bottom or right side will own.
  LONG topEnd = (flags & BF_RIGHT) ? r.right - 1 : r.right;
  LONG leftEnd = (flags & BF_BOTTOM) ? r.bottom - 1 : r.bottom;
  if (flags & BF_TOP) {
    FillSurface(canvas, r.left, r.top, topEnd, r.top + 1, colors.topLeft);
  }
  if (flags & BF_LEFT) {
    FillSurface(canvas, r.left, r.top, r.left + 1, leftEnd, colors.topLeft);
  }
  if (flags & BF_BOTTOM) {
    FillSurface(canvas, r.left, r.bottom - 1, r.right, r.bottom, colors.bottomRight);
  }
  if (flags & BF_RIGHT) {
    FillSurface(canvas, r.right - 1, r.top, r.right, r.bottom, colors.bottomRight);
  }
  r.left += (flags & BF_LEFT) ? 1 : 0;
  r.top += (flags & BF_TOP) ? 1 : 0;
  r.right -= (flags & BF_RIGHT) ? 1 : 0;
  r.bottom -= (flags & BF_BOTTOM) ? 1 : 0;
}

}  // namespace
}  // namespace tapcel::gdi

using namespace tapcel::gdi;

BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags) {
  auto canvas = CanvasOf(hdc);
  if (!canvas || !rect) {
    return FALSE;
  }
  RECT inside = *rect;
  if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
    DrawRing(*canvas, inside, OuterColors(edge), flags);
  }
  if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
    DrawRing(*canvas, inside, InnerColors(edge), flags);
  }
  if ((flags & BF_MIDDLE) && !IsEmptyRect(inside)) {
    canvas->Fill(canvas->ToSurface(inside), tapcel::PixelFromColorref(SysColor(COLOR_BTNFACE)));
  }
  if (flags & BF_ADJUST) {
    *rect = inside;
  }
  return TRUE;
}
