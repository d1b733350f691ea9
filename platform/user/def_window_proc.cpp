// What a window does with a message its procedure passes on.
#include <vector>

#include "platform/base/idle_work.h"
#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

// A stored 16 means system colour 15. Zero is not a colour but no brush at all, and comes back as
// null.
HBRUSH BackgroundBrush(Window* w) {
  auto value = reinterpret_cast<std::uintptr_t>(w->background);
  // A small value is a system colour index + 1, as the platform allows in a class.
  if (value > 0 && value <= 31) {
    return GetSysColorBrush(static_cast<int>(value) - 1);
  }
  return w->background;
}

// The result tells the sender whether the background was painted; 0 leaves that to whoever paints.
LRESULT EraseBackground(Window* w, HDC hdc) {
  HBRUSH brush = BackgroundBrush(w);
  if (brush == nullptr || hdc == nullptr) {
    return 0;
  }
  RECT client{0, 0, w->width, w->height};
  FillRect(hdc, &client, brush);
  return 1;
}

// The window keeps its own copy of the text. A window with a surface passes it on as the surface's
// title, while a child shows it in its client area and so must be repainted.
LRESULT SetText(HWND hwnd, Window* w, LPCWSTR text) {
  w->text = ToString(text);
  if (w->surfaceId != 0) {
    Backend().SetTitle(w->surfaceId, w->text);
  }
  if (w->IsChild()) {
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  return TRUE;
}

// The window manager's copy of a top-level window's icons is sent when the program next waits:
// decoding the images and sending them is no part of the first frame.
void SendIconsAtNextIdle(HWND hwnd) {
  // Captures the handle, not the Window pointer: the window may be destroyed before the program is
  // idle, and the fresh Lookup finds that out.
  tapcel::base::AtNextIdle([hwnd] {
    Window* w = Lookup(hwnd);
    if (w == nullptr || !w->ownsSurface) {
      return;
    }
    std::vector<tapcel::backend::IconPixels> icons;
    // Reads the slots as they stand at that moment, so icons set in the meantime are included. A
    // null icon, or one whose pixels cannot be had, is left out of the list.
    for (HICON icon : {w->iconBig, w->iconSmall}) {
      tapcel::backend::IconPixels pixels;
      if (icon != nullptr &&
          tapcel::gdi::GetIconArgb(icon, &pixels.width, &pixels.height, &pixels.argb)) {
        icons.push_back(std::move(pixels));
      }
    }
    Backend().SetIcons(w->surfaceId, icons);
  });
}

// Anything but ICON_BIG goes to the small slot. The previous icon is returned, and setting the
// same one again sends nothing to the window manager.
LRESULT SetIcon(HWND hwnd, Window* w, WPARAM which, HICON icon) {
  HICON& slot = which == ICON_BIG ? w->iconBig : w->iconSmall;
  HICON old = slot;
  slot = icon;
  if (w->ownsSurface && old != icon) {
    SendIconsAtNextIdle(hwnd);
  }
  return reinterpret_cast<LRESULT>(old);
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return 0;
  }
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETTEXT:
      return SetText(hwnd, w, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT:
      // wParam is the size of the caller's buffer and lParam the buffer itself.
      return CopyText(w->text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_SETICON:
      return SetIcon(hwnd, w, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->iconBig : w->iconSmall);
    case WM_SETFONT:
      // Only the handle is stored, and SelectControlFont selects it at each later drawing, so the
      // font must outlive its use here.
      w->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam) != 0) {
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(w->font);
    case WM_ERASEBKGND:
      return EraseBackground(w, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Beginning and ending a paint marks the window as up to date even though nothing is drawn;
      // otherwise WM_PAINT would keep coming.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ACTIVATE:
      // A focus already somewhere inside the window is left alone, so activation does not take it
      // away from a child.
      if (LOWORD(wParam) != WA_INACTIVE && !IsInside(hwnd, GetFocus())) {
        SetFocus(hwnd);
      }
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return 0;  // the control's own colours
    default:
      return 0;
  }
}
