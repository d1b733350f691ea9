#include "platform/backend/x11/screen.h"

#include "platform/backend/x11/xlib.h"

namespace tapcel::backend::x11 {
namespace {

bool PointerPosition(Connection& c, int& x, int& y) {
  Window root = None;
  Window child = None;
  int windowX = 0;
  int windowY = 0;
  unsigned mask = 0;
  return XQueryPointer(c.display(), c.root(), &root, &child, &x, &y, &windowX, &windowY, &mask) !=
         0;
}

}  // namespace

ScreenSize ScreenOfPointer(Connection& c) {
  Display* d = c.display();
  ScreenSize whole{DisplayWidth(d, c.screen()), DisplayHeight(d, c.screen())};
  int eventBase = 0;
  int errorBase = 0;
  if (!XRRQueryExtension(d, &eventBase, &errorBase)) {
    return whole;
  }
  // No version check first (a round trip): a server older than RandR 1.5 answers the request
  // for monitors with an error, which the connection records (callers of TakeError clear it
  // first), and the call returns null.
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(d, c.root(), True, &count);
  if (monitors == nullptr) {
    return whole;
  }
  int x = 0;
  int y = 0;
  ScreenSize result = whole;
  if (count > 1 && PointerPosition(c, x, y)) {
    for (int i = 0; i < count; ++i) {
      const XRRMonitorInfo& m = monitors[i];
      if (x >= m.x && y >= m.y && x < m.x + m.width && y < m.y + m.height) {
        result = ScreenSize{m.width, m.height};
        break;
      }
    }
  }
  XRRFreeMonitors(monitors);
  return result;
}

}  // namespace tapcel::backend::x11
