// Small X probes for scripts/run and the end-to-end tests:
//   x_probe shot OUT.png [TITLE [TIMEOUT_MS]]  a PNG of a window found by title, or the screen
//   x_probe wait TITLE [TIMEOUT_MS]            prints the window id once it is mapped
//   x_probe focused                            prints the title of the window with the focus
//   x_probe thief [MS]                         maps a window titled "thief", focuses it, waits
//   x_probe startup [MS]                       prints "ready", then the first startup-notification
//                                              message sent to the root window
//   x_probe window TITLE MS [RECORD]           a started program: maps a window titled TITLE
//                                              for MS ms, writes its DESKTOP_STARTUP_ID to
//                                              RECORD (or prints it)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// A window that goes away while the tree is being walked (a program's short-lived windows) makes
// the calls on it fail; they report that, and the walk goes on instead of the probe ending.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

std::string WindowTitle(Display* display, Window window) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name != nullptr) {
      title = name;
      XFree(name);
    }
  }
  return title;
}

// Two levels below the root, so a window inside a window manager's frame is found too.
Window FindMapped(Display* display, Window parent, const std::string& title, int depth) {
  Window root, up, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) {
    return 0;
  }
  Window found = 0;
  for (unsigned int i = count; i-- > 0 && found == 0;) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable && WindowTitle(display, children[i]) == title) {
      found = children[i];
    } else if (depth > 0) {
      found = FindMapped(display, children[i], title, depth - 1);
    }
  }
  if (children != nullptr) {
    XFree(children);
  }
  return found;
}

bool WritePng(const char* path, XImage* image) {
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, image->width, image->height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<unsigned char> row(static_cast<size_t>(image->width) * 3);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      row[x * 3] = (pixel >> 16) & 0xff;
      row[x * 3 + 1] = (pixel >> 8) & 0xff;
      row[x * 3 + 2] = pixel & 0xff;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

Window WaitMapped(Display* display, const std::string& title, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Window found = FindMapped(display, DefaultRootWindow(display), title, 2);
    if (found != 0 || std::chrono::steady_clock::now() >= deadline) {
      return found;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int Shot(Display* display, int argc, char** argv) {
  Window target = DefaultRootWindow(display);
  if (argc >= 4) {
    target = WaitMapped(display, argv[3], argc >= 5 ? std::atoi(argv[4]) : 5000);
    if (target == 0) {
      std::fprintf(stderr, "x_probe: no mapped window titled '%s'\n", argv[3]);
      return 1;
    }
    // Give the program a moment to present its first frame after mapping.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  XWindowAttributes attributes;
  XGetWindowAttributes(display, target, &attributes);
  XImage* image =
      XGetImage(display, target, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "x_probe: cannot read the window\n");
    return 1;
  }
  const bool written = WritePng(argv[2], image);
  XDestroyImage(image);
  return written ? 0 : 1;
}

int Wait(Display* display, int argc, char** argv) {
  Window found = WaitMapped(display, argv[2], argc >= 4 ? std::atoi(argv[3]) : 5000);
  if (found == 0) {
    return 1;
  }
  std::printf("%lu\n", found);
  return 0;
}

// The title of the focused window or of the nearest ancestor that has one.
int Focused(Display* display) {
  Window focus;
  int revert;
  XGetInputFocus(display, &focus, &revert);
  while (focus != 0 && focus != PointerRoot && focus != DefaultRootWindow(display)) {
    std::string title = WindowTitle(display, focus);
    if (!title.empty()) {
      std::printf("%s\n", title.c_str());
      return 0;
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, focus, &root, &parent, &children, &count)) {
      break;
    }
    if (children != nullptr) {
      XFree(children);
    }
    focus = parent;
  }
  std::printf("\n");
  return 0;
}

// Another program taking the focus, for the tests of what a launcher does when it loses it.
int Thief(Display* display, int argc, char** argv) {
  const int lifetimeMs = argc >= 3 ? std::atoi(argv[2]) : 2000;
  Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0x808080);
  XStoreName(display, window, "thief");
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  XEvent event;
  do {
    XNextEvent(display, &event);
  } while (event.type != MapNotify);
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(lifetimeMs));
  return 0;
}

// Listens as a desktop does for the startup-notification messages: pieces of 20 bytes, the
// first of type _NET_STARTUP_INFO_BEGIN, up to the one holding the terminating zero.
int Startup(Display* display, int argc, char** argv) {
  const int timeoutMs = argc >= 3 ? std::atoi(argv[2]) : 5000;
  Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
  Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
  XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  std::string message;
  bool started = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (XPending(display) == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != ClientMessage || event.xclient.format != 8) {
      continue;
    }
    if (event.xclient.message_type == begin) {
      message.clear();
      started = true;
    } else if (event.xclient.message_type != more || !started) {
      continue;
    }
    const char* bytes = event.xclient.data.b;
    const char* end = static_cast<const char*>(std::memchr(bytes, 0, 20));
    message.append(bytes, end != nullptr ? end : bytes + 20);
    if (end != nullptr) {
      std::printf("%s\n", message.c_str());
      return 0;
    }
  }
  return 1;
}

bool WriteRecord(const char* path, const std::string& text) {
  if (path == nullptr) {
    std::printf("%s\n", text.c_str());
    return std::fflush(stdout) == 0;
  }
  FILE* file = std::fopen(path, "w");
  if (file == nullptr) {
    return false;
  }
  std::fputs(text.c_str(), file);
  return std::fclose(file) == 0;
}

// What a program that knows startup notification does with the id its launcher gave it: puts
// it and its time on its first window before mapping, so that the window manager can tell which
// start (and which key press) the window answers.
int StartedWindow(Display* display, int argc, char** argv) {
  const int lifetimeMs = std::atoi(argv[3]);
  const char* value = std::getenv("DESKTOP_STARTUP_ID");
  const std::string startupId = value != nullptr ? value : "";
  ::unsetenv("DESKTOP_STARTUP_ID");
  Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 120, 80, 0, 0, 0x40a040);
  XStoreName(display, window, argv[2]);
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(display, window, &hints);
  if (!startupId.empty()) {
    XChangeProperty(display, window, XInternAtom(display, "_NET_STARTUP_ID", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(startupId.data()),
                    static_cast<int>(startupId.size()));
  }
  // As GTK does: the time of the user's action that started the program becomes the window's
  // user time, which the window managers compare with the focused window's before giving it the
  // focus (a zero time asks them not to).
  const std::size_t timeAt = startupId.rfind("_TIME");
  if (timeAt != std::string::npos) {
    const long userTime = std::strtol(startupId.c_str() + timeAt + 5, nullptr, 10);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_USER_TIME", False), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&userTime), 1);
  }
  XMapWindow(display, window);
  XSync(display, False);
  const bool recorded = WriteRecord(argc >= 5 ? argv[4] : nullptr, startupId);
  std::this_thread::sleep_for(std::chrono::milliseconds(lifetimeMs));
  return recorded ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc >= 2 ? argv[1] : "";
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_probe: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXError);
  int result = 2;
  if (command == "shot" && argc >= 3) {
    result = Shot(display, argc, argv);
  } else if (command == "wait" && argc >= 3) {
    result = Wait(display, argc, argv);
  } else if (command == "focused") {
    result = Focused(display);
  } else if (command == "thief") {
    result = Thief(display, argc, argv);
  } else if (command == "startup") {
    result = Startup(display, argc, argv);
  } else if (command == "window" && argc >= 4) {
    result = StartedWindow(display, argc, argv);
  } else {
    std::fprintf(
        stderr,
        "usage: x_probe shot OUT.png [TITLE [MS]] | wait TITLE [MS] | focused | thief [MS] | "
        "startup [MS] | window TITLE MS [RECORD]\n");
  }
  XSync(display, False);
  XCloseDisplay(display);
  return result;
}
