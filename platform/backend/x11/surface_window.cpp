#include "platform/backend/x11/surface_window.h"

#include <unistd.h>
#include "platform/backend/x11/xlib.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/backend/x11/utf.h"
#include "platform/crt/module.h"

namespace tapcel::backend::x11 {
namespace {

void SetUtf8Property(Connection& c, Window window, const char* name, const std::string& value) {
  XChangeProperty(c.display(), window, c.Intern(name), c.Intern("UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(value.data()),
                  static_cast<int>(value.size()));
}

std::string ExecutableName() {
  const std::string& full = tapcel::crt::ExecutablePathUtf8();
  if (full.empty()) {
    return "tapcel";
  }
  return full.substr(full.find_last_of('/') + 1);
}

void SetClass(Connection& c, Window window, const std::u16string& className) {
  std::string resClass = Utf8FromUtf16(className);
  std::string resName = ExecutableName();
  // WM_CLASS is two zero-terminated strings: the instance (the program) and the class.
  std::string value = resName + '\0' + resClass + '\0';
  XChangeProperty(c.display(), window, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(value.data()),
                  static_cast<int>(value.size()));
}

void SetProcessProperties(Connection& c, Window window) {
  long pid = getpid();
  XChangeProperty(c.display(), window, c.Intern("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    XChangeProperty(c.display(), window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(host),
                    static_cast<int>(std::strlen(host)));
  }
}

void SetProtocolsAndHints(Connection& c, Window window, Window ownerWindow) {
  Atom deleteWindow = c.Intern("WM_DELETE_WINDOW");
  XSetWMProtocols(c.display(), window, &deleteWindow, 1);
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(c.display(), window, &hints);
  const char* type = "_NET_WM_WINDOW_TYPE_NORMAL";
  if (ownerWindow != None) {
    XSetTransientForHint(c.display(), window, ownerWindow);
    type = "_NET_WM_WINDOW_TYPE_DIALOG";
  }
  Atom typeAtom = c.Intern(type);
  XChangeProperty(c.display(), window, c.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&typeAtom), 1);
}

}  // namespace

Rect ClampToX(int x, int y, int width, int height) {
  return Rect{std::clamp(x, SHRT_MIN, SHRT_MAX), std::clamp(y, SHRT_MIN, SHRT_MAX),
              std::clamp(width, 1, SHRT_MAX), std::clamp(height, 1, SHRT_MAX)};
}

Window CreateSurfaceWindow(Connection& c, const SurfaceDesc& desc, Window ownerWindow) {
  Rect place = ClampToX(desc.x, desc.y, desc.width, desc.height);
  XSetWindowAttributes attributes{};
  // No background: the server leaves exposed pixels alone and the backend repaints them from
  // its copy of the last presented surface, so nothing flashes.
  attributes.background_pixmap = None;
  attributes.bit_gravity = NorthWestGravity;
  attributes.event_mask = kSurfaceEventMask;
  Window window =
      XCreateWindow(c.display(), c.root(), place.x, place.y, static_cast<unsigned>(place.width),
                    static_cast<unsigned>(place.height), 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
  SetWindowTitle(c, window, desc.title);
  SetClass(c, window, desc.className);
  SetProtocolsAndHints(c, window, ownerWindow);
  SetPlacementHints(c, window, place);
  SetProcessProperties(c, window);
  return window;
}

void SetWindowTitle(Connection& c, Window window, const std::u16string& title) {
  std::string utf8 = Utf8FromUtf16(title);
  SetUtf8Property(c, window, "_NET_WM_NAME", utf8);
  SetUtf8Property(c, window, "_NET_WM_ICON_NAME", utf8);
  if (IsLatin1(title)) {
    std::string latin1(title.begin(), title.end());
    XChangeProperty(c.display(), window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()),
                    static_cast<int>(latin1.size()));
  } else {
    // Beyond Latin-1 the old property carries UTF-8 too, as most toolkits do, rather than a
    // locale-dependent compound text.
    SetUtf8Property(c, window, "WM_NAME", utf8);
  }
}

void SetPlacementHints(Connection& c, Window window, const Rect& place) {
  XSizeHints hints{};
  hints.flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize | PWinGravity;
  hints.x = place.x;
  hints.y = place.y;
  hints.width = hints.min_width = hints.max_width = place.width;
  hints.height = hints.min_height = hints.max_height = place.height;
  hints.win_gravity = StaticGravity;
  XSetWMNormalHints(c.display(), window, &hints);
}

}  // namespace tapcel::backend::x11
