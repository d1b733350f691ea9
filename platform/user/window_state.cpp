// Showing, moving, enabling windows; their text and their long values.
#include <algorithm>
#include <cstring>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

// Commands not listed here count as activating, SW_SHOWMINIMIZED among them. SetWindowPos turns
// SWP_NOACTIVATE into SW_SHOWNA to get false here.
bool Activates(int command) {
  return command != SW_HIDE && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
         command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
}

// Uses the position stored now, so a move has to call this before changing it. A window at (10,20)
// sized 30 by 40 invalidates (10,20)-(40,60) in its parent.
void InvalidateInParent(Window* w) {
  if (Window* parent = Lookup(w->parent)) {
    RECT r{w->x, w->y, w->x + w->width, w->y + w->height};
    InvalidateRect(parent->handle, &r, TRUE);
  }
}

// The handle must be live, as Lookup's result is used unchecked; ShowWindow looks it up again just
// before the call.
void Show(HWND hwnd, bool activate) {
  Window* w = Lookup(hwnd);
  w->style |= WS_VISIBLE;
  if (w->surfaceId != 0) {
    Backend().ShowSurface(w->surfaceId, true);
  }
  InvalidateWhole(hwnd, true);
  // A child or an attached footer becomes visible without ever taking the activation.
  bool popup = !w->IsChild() && w->footerHost == nullptr;
  bool noActivate = (w->exStyle & WS_EX_NOACTIVATE) != 0;
  if (popup && activate && !noActivate && w->Enabled()) {
    Activate(hwnd, WA_ACTIVE);
  }
}

void Hide(HWND hwnd) {
  Window* w = Lookup(hwnd);
  w->style &= ~static_cast<DWORD>(WS_VISIBLE);
  // What has to be redrawn depends on where the pixels are: a window with its own surface hides
  // that surface, a child uncovers its parent, and a footer without a surface leaves its host to
  // repaint.
  if (w->surfaceId != 0) {
    Backend().ShowSurface(w->surfaceId, false);
  } else if (w->IsChild()) {
    InvalidateInParent(w);
  } else if (Window* host = Lookup(w->footerHost)) {
    InvalidateWhole(host->handle, false);
  }
  if (State().active == hwnd) {
    ActivateNextAfter(hwnd);
  }
}

// Sizes given here are the client area's: a soft-key strip hangs below the height given, as
// the device's menu bar sits outside the window; GetWindowRect then takes the strip in.
void Place(HWND hwnd, int x, int y, int width, int height, bool move, bool size) {
  Window* w = Lookup(hwnd);
  // Any explicit size ends the CW_USEDEFAULT state, even one equal to the current size, so the
  // window no longer counts as having the default size when a footer is attached.
  if (size) {
    w->defaultSize = false;
  }
  width = std::max(0, width);
  height = std::max(0, height);
  bool moved = move && (x != w->x || y != w->y);
  bool sized = size && (width != w->width || height != w->height);
  // Marks the area the child is about to leave, so this must run before the new position and size
  // are stored.
  if (w->IsChild() && w->Visible()) {
    InvalidateInParent(w);
  }
  if (move) {
    w->x = x;
    w->y = y;
  }
  if (size) {
    w->width = width;
    w->height = height;
  }
  if (w->surfaceId != 0) {
    ResizeSurface(w);
  }
  if (sized || moved) {
    InvalidateWhole(hwnd, true);
  }
  // Messages go out last, when the window already has its new place. The coordinates are packed
  // into two 16-bit halves: (100,20) becomes 0x00140064.
  if (moved) {
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
  }
  // The WM_MOVE handler may have destroyed the window, so w must not be used from here on.
  if (sized && Lookup(hwnd) != nullptr) {
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  }
}

}  // namespace

// The result tells whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return FALSE;
  }
  bool wasVisible = w->Visible();
  bool show = command != SW_HIDE;
  // Nothing changes in visibility, so no WM_SHOWWINDOW is sent; an activating command can still
  // activate a visible top-level window.
  if (show == wasVisible) {
    if (show && Activates(command) && !w->IsChild() && State().active != hwnd &&
        w->footerHost == nullptr && w->Enabled()) {
      Activate(hwnd, WA_ACTIVE);
    }
    return wasVisible ? TRUE : FALSE;
  }
  SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  if (Lookup(hwnd) == nullptr) {
    return wasVisible ? TRUE : FALSE;
  }
  if (show) {
    Show(hwnd, Activates(command));
  } else {
    Hide(hwnd);
  }
  return wasVisible ? TRUE : FALSE;
}

// The repaint argument is ignored: Place invalidates the window whenever its position or size
// really changes.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  if (Lookup(hwnd) == nullptr) {
    return FALSE;
  }
  Place(hwnd, x, y, width, height, true, true);
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return FALSE;
  }
  bool move = (flags & SWP_NOMOVE) == 0;
  bool size = (flags & SWP_NOSIZE) == 0;
  if (move || size) {
    int height = cy;
    // With SWP_NOSIZE the caller's cx and cy may be anything, so the current size is passed on
    // instead.
    if (!size) {
      cx = w->width;
      height = w->height;
    }
    Place(hwnd, move ? x : w->x, move ? y : w->y, cx, height, move, size);
  }
  // Place sends WM_MOVE and WM_SIZE, whose handlers may destroy the window; that still counts as
  // success.
  if (Lookup(hwnd) == nullptr) {
    return TRUE;
  }
  // HWND_TOP is null, so a null insertAfter without SWP_NOZORDER raises the window. Other values
  // leave the order as it is.
  if ((flags & SWP_NOZORDER) == 0 && insertAfter == HWND_TOP) {
    BringWindowToTop(hwnd);
  }
  if ((flags & SWP_SHOWWINDOW) != 0) {
    ShowWindow(hwnd, (flags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
  } else if ((flags & SWP_HIDEWINDOW) != 0) {
    ShowWindow(hwnd, SW_HIDE);
  }
  return TRUE;
}

// The end of zOrder is the top, which is also where a new window is added. For a child, its
// top-level window is raised.
BOOL BringWindowToTop(HWND hwnd) {
  Window* w = TopLevelOf(Lookup(hwnd));
  if (w == nullptr) {
    return FALSE;
  }
  auto& z = State().zOrder;
  std::erase(z, w->handle);
  z.push_back(w->handle);
  return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return FALSE;
  }
  BOOL wasDisabled = w->Enabled() ? FALSE : TRUE;
  // No change means no WM_ENABLE and no effect on capture or focus.
  if ((enable != FALSE) == w->Enabled()) {
    return wasDisabled;
  }
  if (enable) {
    w->style &= ~static_cast<DWORD>(WS_DISABLED);
  } else {
    w->style |= WS_DISABLED;
    if (State().capture != nullptr && IsInside(hwnd, State().capture)) {
      ReleaseCapture();
    }
    if (IsInside(hwnd, State().focus)) {
      SetFocus(nullptr);  // a disabled window keeps no focus
    }
  }
  // Releasing the capture or moving the focus can run handlers that destroy the window, hence the
  // new lookup.
  if (Lookup(hwnd) != nullptr) {
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Lookup(hwnd);
  return w != nullptr && w->Enabled();
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (Lookup(hwnd) == nullptr) {
    return FALSE;
  }
  // The text goes through the window procedure, so a control can keep its text in its own way.
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int bufferSize) {
  if (Lookup(hwnd) == nullptr || buffer == nullptr || bufferSize <= 0) {
    return 0;
  }
  // Leaves an empty string if the window procedure does not answer WM_GETTEXT.
  buffer[0] = 0;
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(bufferSize),
                                       reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
  return Lookup(hwnd) == nullptr ? 0 : static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Negative indexes name fixed fields; the others are byte offsets into the extra bytes reserved by
// the class.
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return 0;
  }
  switch (index) {
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    case GWL_ID:
      return w->id;
    case GWL_STYLE:
      // The cast to LONG keeps the sign, so a style with WS_POPUP reads as a negative number.
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA:
      return w->userData;
    default:
      break;
  }
  // The whole value must fit. With 8-byte values and 24 extra bytes, offset 16 is the last one
  // accepted, since 17 + 8 is 25. Testing for a negative index first keeps the cast from wrapping.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
    return 0;
  }
  LONG_PTR value = 0;
  // An offset need not be aligned for LONG_PTR, so the bytes are copied rather than read through a
  // cast pointer.
  std::memcpy(&value, w->extra.data() + index, sizeof(value));
  return value;
}

// Returns the previous value. A result of 0 is ambiguous: it can be a failure or an old value of
// 0.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return 0;
  }
  LONG_PTR old = GetWindowLongPtrW(hwnd, index);
  switch (index) {
    case GWL_WNDPROC:
      // A null procedure is ignored, so the window always keeps one that can be called.
      if (value != 0) {
        w->proc = reinterpret_cast<WNDPROC>(value);
      }
      return old;
    case GWL_ID:
      w->id = static_cast<int>(value);
      return old;
    // WS_CHILD keeps its old bit because creation already used it to choose between a parent link
    // and a surface of its own.
    case GWL_STYLE:
      // Visibility and enabling change through ShowWindow and EnableWindow only.
      w->style = (static_cast<DWORD>(value) & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD)) |
                 (w->style & (WS_VISIBLE | WS_CHILD));
      return old;
    case GWL_EXSTYLE:
      w->exStyle = static_cast<DWORD>(value);
      return old;
    case GWL_USERDATA:
      w->userData = value;
      return old;
    // These two can be read but not changed here.
    case GWL_HINSTANCE:
    case GWL_HWNDPARENT:
      return 0;
    default:
      break;
  }
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
    return 0;
  }
  std::memcpy(w->extra.data() + index, &value, sizeof(value));
  return old;
}

// Narrows the value to a LONG, so pointers and procedures need the LongPtr form where they are
// wider.
LONG GetWindowLongW(HWND hwnd, int index) {
  return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

// Calls the given procedure directly rather than the window's current one, which lets a
// replacement procedure pass messages on to the one SetWindowLongPtrW returned.
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc == nullptr ? 0 : proc(hwnd, message, wParam, lParam);
}
