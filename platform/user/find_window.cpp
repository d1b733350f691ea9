// Finding top-level windows by class and title, ours first, then other programs' through the
// backend; bringing one to the front.
#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

bool Matches(LPCWSTR wanted, const std::u16string& actual, bool ignoreCase) {
  if (wanted == nullptr) {
    return true;
  }
  return ignoreCase ? EqualsIgnoringCase(actual, wanted) : actual == wanted;
}

HWND HandleForForeign(tapcel::backend::ForeignId id) {
  UserState& state = State();
  for (const auto& [key, foreignId] : state.foreign) {
    if (foreignId == id) {
      return reinterpret_cast<HWND>(key);
    }
  }
  for (const auto& [surface, hwnd] : state.bySurface) {
    if (Backend().ForeignIdOf(surface) == id) {
      return hwnd;  // one of ours after all
    }
  }
  HWND handle = NewWindowHandle();
  state.foreign[reinterpret_cast<std::uintptr_t>(handle)] = id;
  return handle;
}

}  // namespace

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  if (className != nullptr && IS_INTRESOURCE(className)) {
    const WindowClass* c = FindClass(className);
    if (c == nullptr) {
      return nullptr;
    }
    className = c->name.c_str();
  }
  for (HWND hwnd : State().zOrder) {
    Window* w = Lookup(hwnd);
    if (w != nullptr && w->footerHost == nullptr && !w->destroying &&
        Matches(className, w->className, true) && Matches(windowName, w->text, false)) {
      return hwnd;
    }
  }
  std::u16string cls = className == nullptr ? u"" : className;
  std::u16string title = windowName == nullptr ? u"" : windowName;
  tapcel::backend::ForeignId id = Backend().FindForeignWindow(
      className == nullptr ? nullptr : &cls, windowName == nullptr ? nullptr : &title);
  return id == 0 ? nullptr : HandleForForeign(id);
}

BOOL SetForegroundWindow(HWND hwnd) {
  // The device's framework passes hwnd | 1 to bring the window's owned windows along.
  hwnd = reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(hwnd) & ~std::uintptr_t{1});
  UserState& state = State();
  auto foreign = state.foreign.find(reinterpret_cast<std::uintptr_t>(hwnd));
  if (foreign != state.foreign.end()) {
    return Backend().RaiseForeignWindow(foreign->second) ? TRUE : FALSE;
  }
  Window* top = TopLevelOf(Lookup(hwnd));
  if (top == nullptr || !top->Visible()) {
    return FALSE;
  }
  // An owner disabled by a modal dialog hands the foreground to that dialog.
  if (!top->Enabled()) {
    for (auto it = state.zOrder.rbegin(); it != state.zOrder.rend(); ++it) {
      Window* w = Lookup(*it);
      if (w != nullptr && w->owner == top->handle && w->Visible() && w->Enabled()) {
        top = w;
        break;
      }
    }
  }
  SetActiveWindow(top->handle);
  return TRUE;
}

HWND GetForegroundWindow() {
  return State().active;
}
