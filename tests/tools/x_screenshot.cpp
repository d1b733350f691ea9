// Saves a PNG of an X window (found by its title, waiting for it to be mapped) or of the whole
// screen. Used by scripts/run on a virtual display and by the end-to-end tests.
//   x_screenshot OUT.png [TITLE [TIMEOUT_MS]]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Takes the root window as the target, or, when a title is given, polls the window tree until a
// viewable window's name equals it exactly or the deadline passes. FindMapped walks the tree and
// asks WindowTitle for names, both over the single display connection that main opens. The
// target's pixels are then fetched into a client-side image, which WritePng encodes row by row.
// The exit status is 0 on success, 1 on a failure the code detects and 2 on missing arguments.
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
  // Reached with an empty title when _NET_WM_NAME is absent, empty or not of type UTF8_STRING; the
  // older WM_NAME property is tried then.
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
  // XQueryTree lists children bottom to top, so counting down tries the topmost window first.
  // Testing before decrementing keeps the unsigned index from wrapping when count is 0.
  for (unsigned int i = count; i-- > 0 && found == 0;) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable && WindowTitle(display, children[i]) == title) {
      found = children[i];
    } else if (depth > 0) {
      // A child that is unmapped or has another title is still searched. Starting with depth 2 at
      // the root, the calls compare its children, grandchildren and great-grandchildren.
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
  // libpng reports errors by jumping back here, so this branch releases the structs and the file
  // for every later png call.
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
      // Assumes red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x336699 becomes the
      // bytes 0x33, 0x66, 0x99.
      unsigned long pixel = XGetPixel(image, x, y);
      row[x * 3] = (pixel >> 16) & 0xff;
      row[x * 3 + 1] = (pixel >> 8) & 0xff;
      row[x * 3 + 2] = pixel & 0xff;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered output, so a write error such as a full disk can first show up here.
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [TITLE [TIMEOUT_MS]]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_screenshot: cannot open the display\n");
    return 1;
  }
  Window target = DefaultRootWindow(display);
  if (argc >= 3) {
    // Text that is not a number gives 0, and the loop below then ends without a single search.
    const int timeoutMs = argc >= 4 ? std::atoi(argv[3]) : 5000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    target = 0;
    while (target == 0 && std::chrono::steady_clock::now() < deadline) {
      target = FindMapped(display, DefaultRootWindow(display), argv[2], 2);
      if (target == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    if (target == 0) {
      std::fprintf(stderr, "x_screenshot: no mapped window titled '%s'\n", argv[2]);
      return 1;
    }
    // Give the program a moment to present its first frame after mapping.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // Read after the pause, so a resize during it is reflected in the captured size.
  XWindowAttributes attributes;
  XGetWindowAttributes(display, target, &attributes);
  XImage* image =
      XGetImage(display, target, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "x_screenshot: cannot read the window\n");
    return 1;
  }
  const bool written = WritePng(argv[1], image);
  XDestroyImage(image);
  XCloseDisplay(display);
  return written ? 0 : 1;
}
