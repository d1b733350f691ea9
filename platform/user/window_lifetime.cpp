// Creating and destroying windows.
#include <algorithm>

#include "platform/base/idle_work.h"
#include "platform/user/device_screen.h"
#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

// The layer's choice: on the device CW_USEDEFAULT gives a top-level window the whole working
// area of the screen; here it gives the device's working area, centred on the owner or the
// pointer's monitor, since the monitor's whole area would stretch a layout made for 240
// pixels. A size the program asks for is kept exactly. A child gets zeros, as on the platform.
void ApplyDefaults(int& x, int& y, int& width, int& height, bool child, HWND owner) {
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : tapcel::user::kDeviceWidth;
    height = child ? 0 : tapcel::user::kDeviceWorkHeight;
  }
  width = std::max(0, width);
  height = std::max(0, height);
  if (x == CW_USEDEFAULT) {
    const RECT place = child ? RECT{} : tapcel::user::CentredPlaceFor(owner, width, height);
    x = place.left;
    y = place.top;
  }
}

std::unique_ptr<Window> NewWindow(const WindowClass& c, DWORD exStyle, LPCWSTR name, DWORD style,
                                  HMENU menuOrId, HINSTANCE instance) {
  auto w = std::make_unique<Window>();
  w->handle = NewWindowHandle();
  w->className = c.name;
  w->proc = c.info.lpfnWndProc;
  w->background = c.info.hbrBackground;
  w->exStyle = exStyle;
  w->style = style & ~static_cast<DWORD>(WS_VISIBLE);  // shown after WM_CREATE
  w->text = ToString(name);
  w->instance = instance;
  w->extra.assign(static_cast<std::size_t>(c.info.cbWndExtra), 0);
  if ((style & WS_CHILD) != 0) {
    w->id = static_cast<int>(reinterpret_cast<std::uintptr_t>(menuOrId));
  }
  return w;
}

void CreateSurfaceFor(Window* w) {
  w->ownsSurface = true;
  tapcel::backend::SurfaceDesc desc;
  desc.title = w->text;
  desc.className = w->className;
  desc.x = w->x;
  desc.y = w->y;
  desc.width = w->width;
  desc.height = w->height;
  if (Window* owner = Lookup(w->owner)) {
    desc.owner = SurfaceRootOf(owner)->surfaceId;
  }
  w->surfaceId = Backend().CreateSurface(desc);
  State().bySurface[w->surfaceId] = w->handle;
}

void Unlink(HWND hwnd) {
  UserState& state = State();
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return;
  }
  if (Window* parent = Lookup(w->parent)) {
    std::erase(parent->children, hwnd);
  }
  if (Window* host = Lookup(w->footerHost)) {
    host->footer = nullptr;
    host->footerHeight = 0;
    if (!host->destroying) {
      ResizeSurface(host);  // a host going away keeps its size: nothing shows it again
    }
  }
  std::erase(state.zOrder, hwnd);
  if (w->surfaceId != 0) {
    Backend().DestroySurface(w->surfaceId);
    state.bySurface.erase(w->surfaceId);
  }
  std::erase_if(state.queue, [hwnd](const QueueEntry& e) { return e.msg.hwnd == hwnd; });
  if (state.capture == hwnd) {
    state.capture = nullptr;
  }
  auto node = state.windows.extract(reinterpret_cast<std::uintptr_t>(hwnd));
  if (!node.empty()) {
    // Its memory (a top-level window's pixels, a control's or a dialog's data) goes back when
    // the program next waits, so that what it does next, such as starting another program,
    // does not wait for the pages.
    tapcel::base::AtNextIdle([retired = std::shared_ptr<Window>(std::move(node.mapped()))] {});
  }
}

// WM_DESTROY reaches a window before its children; WM_NCDESTROY after them.
void DestroyTree(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return;
  }
  w->destroying = true;
  SendMessageW(hwnd, WM_DESTROY, 0, 0);
  w = Lookup(hwnd);
  if (w == nullptr) {
    return;
  }
  std::vector<HWND> children = w->children;
  for (HWND child : children) {
    DestroyTree(child);
  }
  SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
  Unlink(hwnd);
}

std::vector<HWND> OwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  for (auto& [key, w] : State().windows) {
    if (!w->IsChild() && w->owner == owner) {
      owned.push_back(w->handle);
    }
  }
  return owned;
}

}  // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     LPVOID param) {
  const WindowClass* c = FindClass(className);
  if (c == nullptr) {
    return nullptr;
  }
  bool child = (style & WS_CHILD) != 0;
  Window* parentWindow = Lookup(parent);
  if (child && parentWindow == nullptr) {
    return nullptr;
  }
  bool defaultSize = !child && width == CW_USEDEFAULT;
  // The owner of a top-level window is the top-level window of the one given.
  Window* owner = child || parentWindow == nullptr ? nullptr : TopLevelOf(parentWindow);
  ApplyDefaults(x, y, width, height, child, owner == nullptr ? nullptr : owner->handle);
  std::unique_ptr<Window> created = NewWindow(*c, exStyle, windowName, style, menuOrId, instance);
  Window* w = created.get();
  HWND hwnd = w->handle;
  w->x = x;
  w->y = y;
  w->width = width;
  w->height = height;
  w->defaultSize = defaultSize;
  UserState& state = State();
  state.windows[reinterpret_cast<std::uintptr_t>(hwnd)] = std::move(created);
  if (child) {
    w->parent = parent;
    parentWindow->children.push_back(hwnd);
  } else {
    w->owner = owner == nullptr ? nullptr : owner->handle;
    CreateSurfaceFor(w);
    state.zOrder.push_back(hwnd);
  }

  CREATESTRUCTW cs{param, instance, menuOrId,    parent,     height,    width,
                   y,     x,        LONG(style), windowName, className, exStyle};
  if (SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0 ||
      SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if ((w = Lookup(hwnd)) == nullptr) {
    return nullptr;
  }
  SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
  if ((style & WS_VISIBLE) != 0 && Lookup(hwnd) != nullptr) {
    ShowWindow(hwnd, SW_SHOW);
  }
  return Lookup(hwnd) == nullptr ? nullptr : hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return FALSE;
  }
  if (w->destroying) {
    return TRUE;  // a handler destroying the window that is already going away
  }
  w->destroying = true;
  for (HWND owned : OwnedWindows(hwnd)) {
    DestroyWindow(owned);
  }
  if ((w = Lookup(hwnd)) == nullptr) {
    return TRUE;
  }
  if (w->Visible()) {
    // Hidden without WM_SHOWWINDOW, handing activation and focus on, as on the device.
    w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    if (w->surfaceId != 0) {
      Backend().ShowSurface(w->surfaceId, false);
    } else if (Window* parent = Lookup(w->parent)) {
      RECT r{w->x, w->y, w->x + w->width, w->y + w->height};
      InvalidateRect(parent->handle, &r, TRUE);
    }
  }
  ForgetFocusInside(hwnd);
  if (State().active == hwnd) {
    ActivateNextAfter(hwnd);
  }
  bool topLevel = !w->IsChild();
  DestroyTree(hwnd);
  // A loop waiting in GetMessageW for a window that a handler destroyed (a modal loop, say)
  // wakes up to see it gone: the device gives such a loop other traffic to wake it; we post a
  // WM_NULL for no window.
  if (topLevel) {
    PostMessageW(nullptr, WM_NULL, 0, 0);
  }
  return TRUE;
}
