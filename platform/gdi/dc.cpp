// Device contexts: memory DCs over a selected bitmap, surface DCs over a window's surface, the
// objects selected into them, and deleting objects.
#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"

namespace tapcel::gdi {
namespace {

DcObject NewDc() {
  auto& state = State();
  DcObject dc;
  dc.brush = state.Stock(WHITE_BRUSH);
  dc.font = state.Stock(SYSTEM_FONT);
  return dc;
}

void AttachBitmap(DcObject& dc, HandleValue handle, BitmapObject& bitmap, HandleValue dcHandle) {
  dc.bitmap = handle;
  dc.target = bitmap.pixels;
  dc.clip = RECT{0, 0, bitmap.pixels->DeviceWidth(), bitmap.pixels->DeviceHeight()};
  // The stock default bitmap may sit in any number of DCs; only real bitmaps are exclusive.
  if (!State().IsStock(handle)) {
    bitmap.selectedInto = dcHandle;
  }
}

HandleValue SelectBitmap(HandleValue dcHandle, DcObject& dc, HandleValue handle,
                         BitmapObject& bitmap) {
  if (!dc.memory) {
    return 0;  // a window's DC draws into its surface; bitmaps go into memory DCs only
  }
  if (bitmap.selectedInto != 0 && bitmap.selectedInto != dcHandle) {
    return 0;  // as on the platform, a bitmap is selected into one DC at a time
  }
  HandleValue previous = dc.bitmap;
  if (auto* old = State().Find<BitmapObject>(previous)) {
    old->selectedInto = 0;
  }
  AttachBitmap(dc, handle, bitmap, dcHandle);
  return previous;
}

// A brush or font may be deleted while selected: the DC then falls back to the stock default,
// since its stale handle no longer finds anything. Bitmaps are refused (below).
bool IsSelectedBitmap(const GdiObject& object) {
  auto* bitmap = std::get_if<BitmapObject>(&object);
  return bitmap && bitmap->selectedInto != 0;
}

}  // namespace

HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip) {
  if (!surface) {
    return nullptr;
  }
  DcObject dc = NewDc();
  dc.pixelScale = surface->scale;
  dc.target = std::move(surface);
  dc.origin = origin;
  dc.clip = clip;
  return HandleOf<HDC>(State().Add(std::move(dc)));
}

}  // namespace tapcel::gdi

using namespace tapcel::gdi;

HDC CreateCompatibleDC(HDC hdc) {
  auto& state = State();
  const DcObject* compatible = hdc != nullptr ? state.Find<DcObject>(ValueOf(hdc)) : nullptr;
  if (hdc != nullptr && compatible == nullptr) {
    return nullptr;
  }
  // Like the platform, a new memory DC holds a 1 x 1 default bitmap until one is selected.
  HandleValue defaultBitmap = state.Stock(kStockDefaultBitmap);
  DcObject dc = NewDc();
  dc.memory = true;
  // Bitmaps made for it have the pixel density of the surface it is compatible with.
  dc.pixelScale = compatible != nullptr ? compatible->pixelScale : 1;
  HandleValue handle = state.Add(std::move(dc));
  AttachBitmap(*state.Find<DcObject>(handle), defaultBitmap,
               *state.Find<BitmapObject>(defaultBitmap), handle);
  return HandleOf<HDC>(handle);
}

BOOL DeleteDC(HDC hdc) {
  auto& state = State();
  DcObject* dc = state.Find<DcObject>(ValueOf(hdc));
  if (!dc) {
    return FALSE;
  }
  if (auto* bitmap = state.Find<BitmapObject>(dc->bitmap); bitmap && !state.IsStock(dc->bitmap)) {
    bitmap->selectedInto = 0;
  }
  return state.Remove(ValueOf(hdc)) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  auto& state = State();
  HandleValue dcHandle = ValueOf(hdc);
  DcObject* dc = state.Find<DcObject>(dcHandle);
  HandleValue handle = ValueOf(object);
  GdiObject* target = state.FindAny(handle);
  if (!dc || !target) {
    return nullptr;
  }
  HandleValue previous = 0;
  if (auto* bitmap = std::get_if<BitmapObject>(target)) {
    previous = SelectBitmap(dcHandle, *dc, handle, *bitmap);
  } else if (std::holds_alternative<BrushObject>(*target)) {
    previous = dc->brush;
    dc->brush = handle;
  } else if (std::holds_alternative<FontObject>(*target)) {
    previous = dc->font;
    dc->font = handle;
  }
  return HandleOf<HGDIOBJ>(previous);
}

BOOL DeleteObject(HGDIOBJ object) {
  auto& state = State();
  HandleValue handle = ValueOf(object);
  GdiObject* target = state.FindAny(handle);
  if (!target) {
    return FALSE;
  }
  if (state.IsStock(handle)) {
    return TRUE;  // deleting a stock object is harmless and does nothing, as on the platform
  }
  if (!std::holds_alternative<BitmapObject>(*target) &&
      !std::holds_alternative<BrushObject>(*target) &&
      !std::holds_alternative<FontObject>(*target)) {
    return FALSE;  // DCs, icons and image lists have their own release calls
  }
  if (IsSelectedBitmap(*target)) {
    return FALSE;  // a bitmap still selected into a DC stays; the platform refuses this too
  }
  return state.Remove(handle) ? TRUE : FALSE;
}

HGDIOBJ GetStockObject(int which) {
  switch (which) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH:
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
      return HandleOf<HGDIOBJ>(State().Stock(which));
    default:
      return nullptr;
  }
}

int SetBkMode(HDC hdc, int mode) {
  DcObject* dc = Find<DcObject>(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) {
    return 0;
  }
  int previous = dc->backMode;
  dc->backMode = mode;
  return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DcObject* dc = Find<DcObject>(hdc);
  if (!dc) {
    return CLR_INVALID;
  }
  COLORREF previous = dc->backColor;
  dc->backColor = color & 0xFFFFFF;
  return previous;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DcObject* dc = Find<DcObject>(hdc);
  if (!dc) {
    return CLR_INVALID;
  }
  COLORREF previous = dc->textColor;
  dc->textColor = color & 0xFFFFFF;
  return previous;
}
