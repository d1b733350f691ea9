// The soft-key footer: a window of its own, painted into the strip below its host's client
// area, taking the strip's clicks and the F1 and F2 keys, never the focus.
#include "platform/user/user_state.h"

namespace tapcel::user {

bool AttachFooter(HWND topLevel, HWND footer, int height) {
  Window* host = Lookup(topLevel);
  if (host == nullptr || host->IsChild() || host->footerHost != nullptr) {
    return false;
  }
  if (Window* old = Lookup(host->footer)) {
    old->footerHost = nullptr;
  }
  Window* f = Lookup(footer);
  if (f == nullptr || height <= 0 || f->IsChild() || f == host) {
    host->footer = nullptr;
    host->footerHeight = 0;
    ResizeSurface(host);
    return f == nullptr || height <= 0;
  }
  // The footer leaves its own surface, if it had one, for its host's.
  if (f->surfaceId != 0) {
    Backend().DestroySurface(f->surfaceId);
    State().bySurface.erase(f->surfaceId);
    f->surfaceId = 0;
    f->surface.reset();
    f->ownsSurface = false;
  }
  std::erase(State().zOrder, footer);
  f->footerHost = topLevel;
  f->owner = topLevel;
  host->footer = footer;
  host->footerHeight = height;
  // A window of the default size keeps the screen's height, strip included, as a device's
  // full-screen window leaves room for its menu bar.
  bool shrink = host->defaultSize && host->height > height;
  if (shrink) {
    host->height -= height;
  }
  ResizeSurface(host);
  if (shrink) {
    SendMessageW(topLevel, WM_SIZE, SIZE_RESTORED, MAKELPARAM(host->width, host->height));
  }
  if (State().focus == footer) {
    SetFocus(topLevel);
  }
  if (State().active == footer) {
    Activate(topLevel, WA_ACTIVE);
  }
  return true;
}

HWND FooterOf(HWND hwnd) {
  Window* top = TopLevelOf(Lookup(hwnd));
  if (top != nullptr && top->footerHost != nullptr) {
    top = Lookup(top->footerHost);
  }
  return top == nullptr ? nullptr : top->footer;
}

}  // namespace tapcel::user
