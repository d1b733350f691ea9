// Activation and the keyboard focus. Changes are sent as they happen, inside the call that
// causes them (ShowWindow, DestroyWindow, SetFocus, a click, the backend's focus events).
// Every send may destroy windows, so handles are looked up again after each one.
#include <algorithm>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace tapcel::user {

namespace {

bool CanActivate(Window* w) {
  return w != nullptr && !w->IsChild() && w->footerHost == nullptr && w->Visible() &&
         w->Enabled() && !w->destroying;
}

void RememberFocus(HWND top) {
  UserState& state = State();
  if (Window* t = Lookup(top); t != nullptr && IsInside(top, state.focus)) {
    t->lastFocus = state.focus;
  }
}

}  // namespace

void Activate(HWND hwnd, int how) {
  UserState& state = State();
  HWND old = state.active;
  if (old == hwnd) {
    return;
  }
  RememberFocus(old);
  state.active = hwnd;
  if (Window* w = Lookup(hwnd)) {
    BringWindowToTop(hwnd);
    state.focusRequested = w->surfaceId;
    Backend().FocusSurface(w->surfaceId);
  }
  if (Lookup(old) != nullptr) {
    SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
  }
  // The old window's handler may have activated or destroyed something else meanwhile.
  if (state.active != hwnd) {
    return;
  }
  if (hwnd == nullptr) {
    SetFocus(nullptr);
    return;
  }
  if (Lookup(hwnd) == nullptr) {
    return;
  }
  SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
  // Keys must reach the active window even when its handler did not take the focus.
  if (state.active == hwnd && Lookup(hwnd) != nullptr && !IsInside(hwnd, state.focus)) {
    SetFocus(hwnd);
  }
}

// The owner, if it can take activation, else the topmost other window of the program, else
// nothing: the program then has no active window.
void ActivateNextAfter(HWND leaving) {
  Window* w = Lookup(leaving);
  HWND next = nullptr;
  if (w != nullptr && CanActivate(Lookup(w->owner))) {
    next = w->owner;
  } else {
    const auto& z = State().zOrder;
    for (auto it = z.rbegin(); it != z.rend(); ++it) {
      if (*it != leaving && CanActivate(Lookup(*it))) {
        next = *it;
        break;
      }
    }
  }
  Activate(next, WA_ACTIVE);
}

void ForgetFocusInside(HWND hwnd) {
  UserState& state = State();
  if (state.focus != nullptr && IsInside(hwnd, state.focus)) {
    HWND old = state.focus;
    state.focus = nullptr;
    SendMessageW(old, WM_KILLFOCUS, 0, 0);
  }
}

}  // namespace tapcel::user

HWND SetFocus(HWND hwnd) {
  UserState& state = State();
  HWND old = state.focus;
  if (hwnd == nullptr) {
    state.focus = nullptr;
    if (Lookup(old) != nullptr) {
      SendMessageW(old, WM_KILLFOCUS, 0, 0);
    }
    return old;
  }
  Window* w = Lookup(hwnd);
  Window* top = TopLevelOf(w);
  // The soft-key footer never takes the focus; nor does a disabled window.
  if (w == nullptr || top == nullptr || top->footerHost != nullptr || !w->Enabled()) {
    return nullptr;
  }
  if (state.active != top->handle) {
    if (!CanActivate(top)) {
      return nullptr;
    }
    Activate(top->handle, WA_ACTIVE);
    if (Lookup(hwnd) == nullptr) {
      return nullptr;
    }
    old = state.focus;
  }
  if (old == hwnd) {
    return old;
  }
  state.focus = hwnd;
  if (Lookup(old) != nullptr) {
    SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  }
  if (state.focus == hwnd && Lookup(hwnd) != nullptr) {
    SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
  return Lookup(old) != nullptr ? old : nullptr;
}

HWND GetFocus() {
  return State().focus;
}

HWND SetActiveWindow(HWND hwnd) {
  Window* top = TopLevelOf(Lookup(hwnd));
  HWND old = State().active;
  if (top == nullptr || top->footerHost != nullptr || !top->Visible() || !top->Enabled()) {
    return nullptr;
  }
  Activate(top->handle, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() {
  return State().active;
}

HWND SetCapture(HWND hwnd) {
  HWND old = State().capture;
  State().capture = Lookup(hwnd) != nullptr ? hwnd : nullptr;
  return old;
}

BOOL ReleaseCapture() {
  State().capture = nullptr;
  return TRUE;
}

HWND GetCapture() {
  return State().capture;
}

namespace tapcel::user {

std::string NewStartupId(const std::string& programName) {
  tapcel::backend::Backend* backend = tapcel::backend::BackendInUse();
  return backend != nullptr ? backend->NewStartupId(programName) : std::string();
}

int ScreenPixelScale() {
  tapcel::backend::Backend* backend = tapcel::backend::BackendInUse();
  return backend != nullptr ? backend->PixelScale() : 1;
}

}  // namespace tapcel::user
