// The classes every program has: the dialog class and the controls.
#include "platform/user/user_state.h"

namespace tapcel::user {

namespace {

// Registers the dialog and control classes in the given state, binding each name to its window
// procedure, extra bytes and background.
LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProcW(hwnd, message, wParam, lParam);
}

void Add(UserState& state, LPCWSTR name, WNDPROC proc, int extraBytes, int background,
         UINT style = 0) {
  WNDCLASSW c{};
  c.style = CS_GLOBALCLASS | style;
  c.lpfnWndProc = proc;
  c.cbWndExtra = extraBytes;
  // A class brush may be a system colour index plus one. The one keeps index 0 apart from a null
  // brush, which would mean no background.
  c.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(background + 1));
  c.lpszClassName = name;
  AddClass(state, c);
}

}  // namespace

void RegisterSystemClasses(UserState& state) {
  Add(state, u"#32770", DialogClassProc, DLGWINDOWEXTRA, COLOR_BTNFACE);
  Add(state, u"BUTTON", ButtonProc, static_cast<int>(sizeof(LONG_PTR)), COLOR_BTNFACE);
  Add(state, u"STATIC", StaticProc, static_cast<int>(sizeof(LONG_PTR)), COLOR_BTNFACE);
  Add(state, u"LISTBOX", ListBoxProc, 0, COLOR_WINDOW, CS_DBLCLKS);
  Add(state, u"EDIT", EditProc, 0, COLOR_WINDOW);
}

}  // namespace tapcel::user
