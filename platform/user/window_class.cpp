// Window classes: registered per process; a class name is a string or an atom.
#include <algorithm>

#include "platform/user/user_state.h"

using tapcel::user::State;
using tapcel::user::WindowClass;

namespace tapcel::user {

// A name is either a string or an atom carried in the pointer's low 16 bits, so the atom test
// comes first: an atom must not be read as text. The result points into State().classes, so
// registering or unregistering a class can invalidate it.
const WindowClass* FindClass(LPCWSTR name) {
  if (name == nullptr) {
    return nullptr;
  }
  for (const WindowClass& c : State().classes) {
    if (IS_INTRESOURCE(name) ? c.atom == reinterpret_cast<std::uintptr_t>(name)
                             : EqualsIgnoringCase(c.name, name)) {
      return &c;
    }
  }
  return nullptr;
}

// Only A to Z are folded, so "Button" matches "BUTTON" but accented letters must match exactly.
// The length check also keeps std::equal from reading past the end of the second string.
bool EqualsIgnoringCase(const std::u16string& a, LPCWSTR b) {
  std::u16string other = b;
  if (a.size() != other.size()) {
    return false;
  }
  auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
  return std::equal(a.begin(), a.end(), other.begin(),
                    [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

ATOM AddClass(UserState& state, const WNDCLASSW& info) {
  WindowClass c;
  c.name = info.lpszClassName;
  c.info = info;
  // The caller's strings may go away after registration, so the stored info keeps neither pointer;
  // the name lives on in c.name.
  c.info.lpszClassName = nullptr;
  c.info.lpszMenuName = nullptr;
  c.atom = static_cast<ATOM>(0xC000 + state.classes.size());
  state.classes.push_back(c);
  return c.atom;
}

}  // namespace tapcel::user

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  // cbWndExtra becomes the size of each window's extra bytes, where a negative value would turn
  // into a huge one; 4096 is still accepted.
  if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr ||
      windowClass->lpszClassName == nullptr || IS_INTRESOURCE(windowClass->lpszClassName) ||
      windowClass->lpszClassName[0] == 0 || windowClass->cbWndExtra < 0 ||
      windowClass->cbWndExtra > 4096) {
    return 0;
  }
  if (tapcel::user::FindClass(windowClass->lpszClassName) != nullptr) {
    return 0;  // already registered
  }
  return tapcel::user::AddClass(State(), *windowClass);
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  const WindowClass* c = tapcel::user::FindClass(className);
  if (c == nullptr) {
    return FALSE;
  }
  auto& classes = State().classes;
  classes.erase(classes.begin() + (c - classes.data()));
  return TRUE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* windowClass) {
  const WindowClass* c = tapcel::user::FindClass(className);
  if (c == nullptr || windowClass == nullptr) {
    return FALSE;
  }
  *windowClass = c->info;
  // The name is borrowed from the class entry, so it is good only while that entry stays in place.
  // The menu name comes back null.
  windowClass->lpszClassName = c->name.c_str();
  return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int bufferSize) {
  tapcel::user::Window* w = tapcel::user::Lookup(hwnd);
  return w == nullptr ? 0 : tapcel::user::CopyText(w->className, buffer, bufferSize);
}
