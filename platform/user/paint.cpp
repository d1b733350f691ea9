// Update regions, WM_PAINT, window device contexts and presenting. A window's update region is
// kept as its bounding rectangle. Children are drawn into their top-level window's surface;
// changed rectangles are presented when the queue runs dry (or at ReleaseDC and UpdateWindow).
#include <algorithm>
#include <vector>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

RECT ClientRect(Window* w) {
  return RECT{0, 0, w->width, w->height};
}

// Grows a bounding rectangle, which is r itself while it is not yet set.
void Accumulate(RECT& bounds, bool& set, const RECT& r) {
  if (set) {
    UnionRect(&bounds, &bounds, &r);
  } else {
    bounds = r;
    set = true;
  }
}

void AddUpdate(Window* w, const RECT& r, bool erase) {
  RECT clipped;
  RECT client = ClientRect(w);
  if (!IntersectRect(&clipped, &r, &client)) {
    return;
  }
  Accumulate(w->update, w->hasUpdate, clipped);
  w->erase = w->erase || erase;
}

// A parent's painting covers its children, so they are invalidated with it.
void InvalidateTree(Window* w, const RECT& r, bool erase) {
  AddUpdate(w, r, erase);
  for (HWND child : w->children) {
    Window* c = Lookup(child);
    if (c != nullptr && c->Visible()) {
      RECT inChild = r;
      OffsetRect(&inChild, -c->x, -c->y);
      InvalidateTree(c, inChild, erase);
    }
  }
}

HDC SurfaceDC(Window* w, const RECT& clientClip) {
  Window* root = SurfaceRootOf(w);
  if (root == nullptr || EnsureSurface(root) == nullptr) {
    return nullptr;
  }
  POINT origin = OriginInRoot(w);
  RECT clip = clientClip;
  OffsetRect(&clip, origin.x, origin.y);
  RECT visible = ClipInRoot(w);
  if (!IntersectRect(&clip, &clip, &visible)) {
    clip = RECT{origin.x, origin.y, origin.x, origin.y};
  }
  MarkDirty(root, clip);
  return tapcel::gdi::CreateSurfaceDC(root->surface, origin, clip);
}

}  // namespace

namespace tapcel::user {

void MarkDirty(Window* root, const RECT& r) {
  if (IsRectEmpty(&r)) {
    return;
  }
  Accumulate(root->dirty, root->hasDirty, r);
}

void FlushPresents() {
  for (auto& [key, w] : State().windows) {
    if (w->Visible() && w->surfaceId != 0) {
      EnsureSurface(w.get());  // a shown window nothing has drawn into yet shows white
    }
    if (!w->hasDirty || w->surfaceId == 0 || !w->surface) {
      continue;
    }
    w->hasDirty = false;
    RECT r = w->dirty;
    Backend().Present(w->surfaceId, *w->surface,
                      tapcel::backend::Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
}

HWND NextWindowToPaint() {
  const auto& z = State().zOrder;
  for (auto it = z.rbegin(); it != z.rend(); ++it) {
    std::vector<HWND> order = PreOrder(*it);
    // The soft-key footer lives in its host's surface, not in the z-order of its own.
    if (Window* top = Lookup(*it); top != nullptr && top->footer != nullptr) {
      std::vector<HWND> footer = PreOrder(top->footer);
      order.insert(order.end(), footer.begin(), footer.end());
    }
    for (HWND hwnd : order) {
      Window* w = Lookup(hwnd);
      if (w != nullptr && w->hasUpdate && ShownOnScreen(w)) {
        return hwnd;
      }
    }
  }
  return nullptr;
}

void InvalidateWhole(HWND hwnd, bool erase) {
  if (Window* w = Lookup(hwnd)) {
    InvalidateTree(w, ClientRect(w), erase);
    State().invalidations++;
  }
}

Surface* EnsureSurface(Window* top) {
  if (!top->surface && top->ownsSurface) {
    int width = top->width;
    int height = top->height + top->footerHeight;
    top->surface = std::make_shared<tapcel::Surface>(
        tapcel::Surface::OfDevice(width, height, Backend().PixelScale(), 0x00FFFFFF));
    MarkDirty(top, RECT{0, 0, width, height});
  }
  return top->surface.get();
}

void ResizeSurface(Window* top) {
  int width = top->width;
  int height = top->height + top->footerHeight;
  // Without pixels yet there is nothing to keep: they are made at the size of their first use.
  if (top->surface &&
      (top->surface->DeviceWidth() != width || top->surface->DeviceHeight() != height)) {
    const Surface& old = *top->surface;
    auto resized = std::make_shared<tapcel::Surface>(
        tapcel::Surface::OfDevice(width, height, old.scale, 0x00FFFFFF));
    const int keptWidth = std::min(resized->width, old.width);
    for (int y = 0; keptWidth > 0 && y < std::min(resized->height, old.height); ++y) {
      std::copy_n(&old.pixels[static_cast<std::size_t>(y) * old.width], keptWidth,
                  &resized->pixels[static_cast<std::size_t>(y) * resized->width]);
    }
    top->surface = resized;
    MarkDirty(top, RECT{0, 0, width, height});
  }
  if (top->surfaceId != 0) {
    Backend().MoveSurface(top->surfaceId, top->x, top->y, width, height);
  }
  if (Window* footer = Lookup(top->footer)) {
    footer->width = top->width;
    footer->height = top->footerHeight;
    InvalidateWhole(footer->handle, true);
  }
}

}  // namespace tapcel::user

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return FALSE;
  }
  InvalidateTree(w, rect == nullptr ? ClientRect(w) : *rect, erase != FALSE);
  State().invalidations++;
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return FALSE;
  }
  // With a bounding rectangle only, validating part of it validates it when it covers it.
  RECT covered;
  if (rect == nullptr || (UnionRect(&covered, rect, &w->update) && EqualRect(&covered, rect))) {
    w->hasUpdate = false;
    w->erase = false;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return FALSE;
  }
  if (rect != nullptr) {
    *rect = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
  }
  if (erase && w->hasUpdate && w->erase) {
    HDC hdc = GetDC(hwnd);
    w->erase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
    ReleaseDC(hwnd, hdc);
  }
  return w->hasUpdate ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* target = Lookup(hwnd);
  if (target == nullptr) {
    return FALSE;
  }
  std::vector<HWND> order = PreOrder(hwnd);
  // The device's menu bar is a window of its own that paints later; here it lives in its host's
  // surface, so the host's frame is presented with it painted rather than with a blank strip.
  if (target->footer != nullptr) {
    std::vector<HWND> footer = PreOrder(target->footer);
    order.insert(order.end(), footer.begin(), footer.end());
  }
  for (HWND h : order) {
    Window* w = Lookup(h);
    if (w != nullptr && w->hasUpdate && ShownOnScreen(w)) {
      SendMessageW(h, WM_PAINT, 0, 0);
      if (Window* after = Lookup(h)) {
        after->hasUpdate = false;  // a handler that did not paint gives it up
      }
    }
  }
  FlushPresents();
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, void*, UINT flags) {
  if ((flags & RDW_INVALIDATE) != 0) {
    InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
  }
  if ((flags & RDW_UPDATENOW) != 0) {
    UpdateWindow(hwnd);
  }
  return Lookup(hwnd) != nullptr;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  Window* w = Lookup(hwnd);
  if (w == nullptr || paint == nullptr) {
    return nullptr;
  }
  *paint = PAINTSTRUCT{};
  RECT area = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
  bool erase = w->hasUpdate && w->erase;
  w->hasUpdate = false;
  w->erase = false;
  HDC hdc = SurfaceDC(w, area);
  paint->hdc = hdc;
  paint->rcPaint = area;
  if (erase) {
    paint->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
  }
  return hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (paint != nullptr && paint->hdc != nullptr) {
    DeleteDC(paint->hdc);
  }
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return nullptr;
  }
  HDC hdc = SurfaceDC(w, ClientRect(w));
  if (hdc != nullptr) {
    State().windowDCs[hdc] = hwnd;
  }
  return hdc;
}

HDC GetWindowDC(HWND hwnd) {
  return GetDC(hwnd);
}

int ReleaseDC(HWND, HDC hdc) {
  auto& dcs = State().windowDCs;
  auto it = dcs.find(hdc);
  if (it == dcs.end()) {
    return 0;
  }
  dcs.erase(it);
  DeleteDC(hdc);
  FlushPresents();
  return 1;
}
