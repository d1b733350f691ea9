// The baseline of the start-up benchmark: the least an Xlib program does to show a painted
// 280 x 375 window in the middle of the screen. It stays until it is killed. It is built twice:
// linked as the executables are (the baseline), and against the shared Xlib. With TAPCEL_SCALE=N
// it paints a window N times as large each way, as the launcher's is on such a screen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kDeviceWidth = 280;
constexpr int kDeviceHeight = 375;
constexpr unsigned long kColour = 0x3366CC;  // the colour the watcher waits for

int Scale() {
  const char* value = std::getenv("TAPCEL_SCALE");
  const int scale = value != nullptr ? std::atoi(value) : 1;
  return scale >= 1 && scale <= 8 ? scale : 1;
}

void AskForPlace(Display* display, Window window, int x, int y, int width, int height) {
  XSizeHints hints{};
  hints.flags = USPosition | PPosition | PSize | PMinSize | PMaxSize | PWinGravity;
  hints.x = x;
  hints.y = y;
  hints.width = hints.min_width = hints.max_width = width;
  hints.height = hints.min_height = hints.max_height = height;
  hints.win_gravity = StaticGravity;
  XSetWMNormalHints(display, window, &hints);
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    return 1;
  }
  int screen = DefaultScreen(display);
  const int scale = Scale();
  const int width = kDeviceWidth * scale;
  const int height = kDeviceHeight * scale;
  // Centred in device pixels, as the launcher centres itself.
  int x = (DisplayWidth(display, screen) / scale - kDeviceWidth) / 2 * scale;
  int y = (DisplayHeight(display, screen) / scale - kDeviceHeight) / 2 * scale;
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask;
  Window window =
      XCreateWindow(display, RootWindow(display, screen), x, y, width, height, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
  XStoreName(display, window, "bare");
  AskForPlace(display, window, x, y, width, height);
  XMapWindow(display, window);
  GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, kColour);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      XFillRectangle(display, window, gc, 0, 0, width, height);
      XFlush(display);
    }
  }
}
