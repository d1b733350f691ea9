/*
 * Finds the calling program's window on the X display in two passes. The first climbs from the
 * focused window through its parents to one that belongs to this process; if that gives nothing,
 * the second searches down from the root through shown windows, topmost first. Both passes use the
 * same test of pid and host. Another client may destroy a window between two requests, so the
 * search runs inside the caller's X error trap and a failed query counts as no match.
 */
#include "gsgetfile/owner_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstring>

namespace tapcel::gsgetfile {
namespace {

// A reparenting window manager puts a client one or two levels below its frame.
constexpr int kFrameDepth = 3;

bool HasPidOfThisProcess(Display* display, Window window) {
  Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) != Success) {
    return false;
  }
  // Xlib hands back format 32 items as longs, even where a long has 64 bits, so the value is read
  // as unsigned long. A window without the property still gives Success, with format 0.
  bool ours = data != nullptr && format == 32 && count == 1 &&
              *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(getpid());
  XFree(data);
  return ours;
}

// Pids are unique on one machine alone, and an X client may run on another.
bool OnThisHost(Display* display, Window window) {
  XTextProperty machine{};
  if (XGetWMClientMachine(display, window, &machine) == 0 || machine.value == nullptr) {
    return true;  // a window that does not say where it runs is judged by its pid alone
  }
  char host[256] = {};
  // The name is compared by its counted length, so the host must also end there: "pc" against host
  // "pc2" agrees for two characters, but host[2] is '2'.
  bool same = gethostname(host, sizeof host - 1) == 0 &&
              std::strncmp(host, reinterpret_cast<char*>(machine.value), machine.nitems) == 0 &&
              host[machine.nitems] == '\0';
  XFree(machine.value);
  return same;
}

bool IsOurs(Display* display, Window window) {
  return HasPidOfThisProcess(display, window) && OnThisHost(display, window);
}

bool IsShown(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

Window ParentOf(Display* display, Window window) {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
    return None;
  }
  XFree(children);
  return parent;
}

Window OursAtOrAbove(Display* display, Window window) {
  Window root = DefaultRootWindow(display);
  for (; window != None && window != root; window = ParentOf(display, window)) {
    if (IsOurs(display, window)) {
      return window;
    }
  }
  return None;
}

// Children come bottom to top from XQueryTree, so the search walks them backwards.
Window TopmostOursBelow(Display* display, Window window, int depth) {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  // Depth 3 from the root tests its children, grandchildren and great-grandchildren; the next call
  // stops before querying.
  if (depth == 0 || XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
    return None;
  }
  Window found = None;
  for (unsigned int i = count; i > 0 && found == None; --i) {
    Window child = children[i - 1];
    if (!IsShown(display, child)) {
      continue;
    }
    found = IsOurs(display, child) ? child : TopmostOursBelow(display, child, depth - 1);
  }
  XFree(children);
  return found;
}

}  // namespace

Window FindActiveWindowOfThisProcess(Display* display) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // None and PointerRoot are special focus values, not windows to climb from.
  if (focus != None && focus != PointerRoot) {
    Window owner = OursAtOrAbove(display, focus);
    if (owner != None) {
      return owner;
    }
  }
  return TopmostOursBelow(display, DefaultRootWindow(display), kFrameDepth);
}

}  // namespace tapcel::gsgetfile
