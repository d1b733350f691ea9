// Accelerator tables: a key press with the right modifiers becomes a WM_COMMAND.
#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

// The counter value is both the map key and the handle, so the other functions cast the handle
// back to find the table. Starting from a fresh value keeps a destroyed table's handle from naming
// the next one.
HACCEL NewTable(std::vector<ACCEL> entries) {
  UserState& state = State();
  state.nextAccel += 4;
  state.accelerators[state.nextAccel] = std::move(entries);
  return reinterpret_cast<HACCEL>(state.nextAccel);
}

bool Matches(const ACCEL& a, const MSG& msg) {
  bool virtualKey = (a.fVirt & FVIRTKEY) != 0;
  if (virtualKey != (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)) {
    return false;
  }
  if (!virtualKey) {
    // The character already reflects Shift, so the modifier flags of the entry are not looked at.
    return msg.message == WM_CHAR && msg.wParam == a.key;
  }
  // GetKeyState sets the high bit while a key is down, which makes the result negative.
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool control = GetKeyState(VK_CONTROL) < 0;
  bool alt = GetKeyState(VK_MENU) < 0;
  // Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
  return msg.wParam == a.key && shift == ((a.fVirt & FSHIFT) != 0) &&
         control == ((a.fVirt & FCONTROL) != 0) && alt == ((a.fVirt & FALT) != 0);
}

}  // namespace

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) {
  const ResourceTable* table = TableOf(instance);
  if (table == nullptr || name == nullptr) {
    return nullptr;
  }
  ResourceName wanted(name);
  for (const AcceleratorResource& a : table->accelerators) {
    if (a.name == wanted) {
      // Each load makes its own copy, so destroying one handle leaves the resource and other loads
      // intact.
      return NewTable(a.entries);
    }
  }
  return nullptr;
}

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count) {
  if (entries == nullptr || count <= 0) {
    return nullptr;
  }
  return NewTable(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  return State().accelerators.erase(reinterpret_cast<std::uintptr_t>(table)) != 0;
}

int TranslateAcceleratorW(HWND hwnd, HACCEL table, MSG* msg) {
  auto& tables = State().accelerators;
  auto it = tables.find(reinterpret_cast<std::uintptr_t>(table));
  if (it == tables.end() || msg == nullptr || Lookup(hwnd) == nullptr) {
    return 0;
  }
  for (const ACCEL& a : it->second) {
    if (Matches(a, *msg)) {
      // The high word 1 tells the window that an accelerator, not a menu, sent the command. The
      // handler may destroy this table, so nothing in it is touched after the send.
      SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
      return 1;
    }
  }
  return 0;
}
