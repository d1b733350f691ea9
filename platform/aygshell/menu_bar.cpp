// The bar window: its class, painting, and the clicks and F1/F2 keys that press its keys.
#include "platform/aygshell/menu_bar.h"

namespace tapcel::aygshell {
namespace {

constexpr const char16_t* kBarClass = u"TapcelMenuBar";

// Null for a window without a record, which includes a bar still inside CreateWindowExW. The
// pointer holds until that bar's record is erased; adding other bars does not move it.
MenuBar* BarOf(HWND bar) {
  auto& bars = State().bars;
  auto found = bars.find(bar);
  return found != bars.end() ? &found->second : nullptr;
}

// Only x counts, as the keys span the full height. The coordinate is signed, so a captured pointer
// left of the bar gives a negative x and thus -1.
int KeyAtPoint(HWND bar, const MenuBar& state, LPARAM lParam) {
  RECT client{};
  ::GetClientRect(bar, &client);
  return SoftKeyAt(client.right, GET_X_LPARAM(lParam), static_cast<int>(state.keys.size()));
}

void PressKey(HWND bar, int key) {
  MenuBar* state = BarOf(bar);
  // F2 asks for key 1 even on a bar with one key or none, so the index is checked here and not
  // only by the callers.
  if (state == nullptr || key < 0 || key >= static_cast<int>(state->keys.size()) ||
      !state->keys[key].enabled) {
    return;
  }
  // The owner may destroy the bar in its handler, so nothing of the bar is touched after.
  HWND owner = state->owner;
  UINT command = state->keys[key].command;
  ::SendMessageW(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// The rectangle is a copy, so shifting it for a pressed label leaves the caller's value alone.
void PaintKey(HDC dc, RECT rect, const SoftKey& key, bool pressed) {
  ::DrawEdge(dc, &rect, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(key.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  if (pressed) {
    ::OffsetRect(&rect, 1, 1);  // the label sinks with the key
  }
  ::DrawTextW(dc, key.label.c_str(), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void Paint(HWND bar, const MenuBar& state) {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(bar, &paint);
  RECT client{};
  ::GetClientRect(bar, &client);
  if (state.customBackground) {
    // This brush is made for one paint and must be deleted, unlike the system colour brush in the
    // other branch, which belongs to the system.
    HBRUSH brush = ::CreateSolidBrush(state.background);
    ::FillRect(dc, &client, brush);
    ::DeleteObject(brush);
  } else {
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
  }
  // With fewer than two keys the rest of the bar keeps the background filled above.
  for (int key = 0; key < static_cast<int>(state.keys.size()); ++key) {
    PaintKey(dc, SoftKeyRect(client.right, client.bottom, key), state.keys[key],
             key == state.pressed);
  }
  ::EndPaint(bar, &paint);
}

// The state lives in the map of bars, and PressKey may end with the owner destroying the bar and
// its record. A branch that calls PressKey must therefore return without using state again.
LRESULT HandleBarMessage(HWND bar, MenuBar& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(bar, state);
      return 0;
    case WM_LBUTTONDOWN: {
      int key = KeyAtPoint(bar, state, lParam);
      // A disabled key or an empty half stores -1, so the release that follows sends nothing.
      state.pressed = key >= 0 && state.keys[key].enabled ? key : -1;
      ::SetCapture(bar);
      ::InvalidateRect(bar, nullptr, FALSE);
      return 0;
    }
    case WM_LBUTTONUP: {
      int key = KeyAtPoint(bar, state, lParam);
      // Taken and cleared before PressKey, after which the record may be gone. A command needs
      // press and release on the same key: down on the left and up on the right gives pressed 0
      // and key 1, and nothing is sent.
      int pressed = state.pressed;
      state.pressed = -1;
      ::ReleaseCapture();
      ::InvalidateRect(bar, nullptr, FALSE);
      if (pressed >= 0 && key == pressed) {
        PressKey(bar, key);
      }
      return 0;
    }
    case WM_KEYDOWN:
      // The soft-key buttons do not repeat, so neither do F1 and F2.
      if ((static_cast<DWORD>(lParam) & KF_REPEAT_BIT) == 0 &&
          (wParam == VK_F1 || wParam == VK_F2)) {
        PressKey(bar, wParam == VK_F1 ? 0 : 1);
      }
      return 0;
    case WM_KEYUP:
      return 0;
    default:
      return ::DefWindowProcW(bar, message, wParam, lParam);
  }
}

LRESULT CALLBACK MenuBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  // The last message a window gets, so the record goes here and nothing looks it up afterwards.
  if (message == WM_NCDESTROY) {
    State().bars.erase(bar);
    return ::DefWindowProcW(bar, message, wParam, lParam);
  }
  MenuBar* state = BarOf(bar);
  // Messages sent during creation arrive before CreateMenuBarWindow has stored the record, and
  // take the default handling.
  if (state == nullptr) {
    return ::DefWindowProcW(bar, message, wParam, lParam);
  }
  return HandleBarMessage(bar, *state, message, wParam, lParam);
}

bool RegisterBarClass(HINSTANCE instance) {
  WNDCLASSW windowClass{};
  // Registering the same class twice would fail, so the second and later bars stop here with
  // success.
  if (::GetClassInfoW(instance, kBarClass, &windowClass)) {
    return true;
  }
  windowClass.lpfnWndProc = &MenuBarProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kBarClass;
  return ::RegisterClassW(&windowClass) != 0;
}

}  // namespace

AygshellState& State() {
  return Layer().Of<AygshellState>(Service::Aygshell);
}

// An odd width gives the spare pixel to the right key: 281 splits into 0 to 140 and 140 to 281.
RECT SoftKeyRect(int barWidth, int barHeight, int key) {
  int half = barWidth / 2;
  return key == 0 ? RECT{0, 0, half, barHeight} : RECT{half, 0, barWidth, barHeight};
}

// Splits at the same half as SoftKeyRect, so a click meets the key painted there. In a bar 280
// wide, x 140 is key 1, or -1 if the bar has only one key.
int SoftKeyAt(int barWidth, int x, int keyCount) {
  if (x < 0 || x >= barWidth) {
    return -1;
  }
  int key = x < barWidth / 2 ? 0 : 1;
  return key < keyCount ? key : -1;
}

HWND CreateMenuBarWindow(HWND owner, std::vector<SoftKey> keys, const SHMENUBARINFO& info) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (!RegisterBarClass(instance)) {
    return nullptr;
  }
  RECT client{};
  ::GetClientRect(owner, &client);
  // Created without WS_VISIBLE at a provisional place; SHCreateMenuBar attaches it to the owner's
  // strip and then shows it.
  HWND bar = ::CreateWindowExW(WS_EX_NOACTIVATE, kBarClass, nullptr, WS_POPUP, 0, 0, client.right,
                               kMenuBarHeight, owner, nullptr, instance, nullptr);
  if (bar == nullptr) {
    return nullptr;
  }
  // Adds the record; from here on the window procedure handles the bar's messages itself.
  MenuBar& state = State().bars[bar];
  state.owner = owner;
  state.keys = std::move(keys);
  state.customBackground = (info.dwFlags & SHCMBF_COLORBK) != 0;
  state.background = info.clrBk;
  ::InvalidateRect(bar, nullptr, TRUE);
  return bar;
}

}  // namespace tapcel::aygshell
