// The baseline of the start-up benchmark: the least an Xlib program does to show a painted
// 280 x 375 window in the middle of the screen. It stays until it is killed. It is built twice:
// linked as the executables are (the baseline), and against the shared Xlib.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

namespace {

constexpr int kWidth = 280;
constexpr int kHeight = 375;
constexpr unsigned long kColour = 0x3366CC;  // the colour the watcher waits for

void AskForPlace(Display* display, Window window, int x, int y) {
  XSizeHints hints{};
  hints.flags = USPosition | PPosition | PSize | PMinSize | PMaxSize | PWinGravity;
  hints.x = x;
  hints.y = y;
  hints.width = hints.min_width = hints.max_width = kWidth;
  hints.height = hints.min_height = hints.max_height = kHeight;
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
  int x = (DisplayWidth(display, screen) - kWidth) / 2;
  int y = (DisplayHeight(display, screen) - kHeight) / 2;
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask;
  Window window =
      XCreateWindow(display, RootWindow(display, screen), x, y, kWidth, kHeight, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
  XStoreName(display, window, "bare");
  AskForPlace(display, window, x, y);
  XMapWindow(display, window);
  GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, kColour);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      XFillRectangle(display, window, gc, 0, 0, kWidth, kHeight);
      XFlush(display);
    }
  }
}
