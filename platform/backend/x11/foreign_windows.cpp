#include "platform/backend/x11/foreign_windows.h"

#include <poll.h>
#include "platform/backend/x11/xlib.h"

#include <chrono>
#include <optional>
#include <vector>

#include "platform/backend/x11/surface_window.h"
#include "platform/backend/x11/utf.h"

namespace tapcel::backend::x11 {
namespace {

std::vector<Window> ChildrenOf(Display* display, Window parent) {
  Window root = None;
  Window up = None;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> result;
  if (XQueryTree(display, parent, &root, &up, &children, &count) != 0 && children != nullptr) {
    result.assign(children, children + count);
    XFree(children);
  }
  return result;
}

std::optional<std::string> ReadTextProperty(Connection& c, Window window, Atom property,
                                            Atom wantedType) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(c.display(), window, property, 0, 4096, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) != Success) {
    return std::nullopt;
  }
  std::optional<std::string> text;
  if (data != nullptr && format == 8 && (wantedType == None || type == wantedType)) {
    text = std::string(reinterpret_cast<const char*>(data), count);
    if (type == XA_STRING) {
      // ICCCM STRING is Latin-1.
      std::u16string latin1(text->begin(), text->end());
      for (char16_t& unit : latin1) {
        unit = static_cast<unsigned char>(unit);
      }
      text = Utf8FromUtf16(latin1);
    }
  }
  if (data != nullptr) {
    XFree(data);
  }
  return text;
}

std::optional<std::u16string> TitleOf(Connection& c, Window window) {
  auto name = ReadTextProperty(c, window, c.Intern("_NET_WM_NAME"), c.Intern("UTF8_STRING"));
  if (!name) {
    name = ReadTextProperty(c, window, XA_WM_NAME, None);
  }
  if (!name) {
    return std::nullopt;
  }
  return Utf16FromUtf8(*name);
}

bool ClassMatches(Connection& c, Window window, const std::u16string* className, bool& hasClass) {
  // A window of this layer carries its window class in a property of its own; any other
  // client's is matched by its WM_CLASS.
  if (auto own = ReadTextProperty(c, window, c.Intern(kWindowClassProperty), None)) {
    hasClass = true;
    return className == nullptr || Utf8FromUtf16(*className) == *own;
  }
  XClassHint hint{};
  hasClass = XGetClassHint(c.display(), window, &hint) != 0;
  bool matches = className == nullptr;
  if (hasClass) {
    std::string wanted = className ? Utf8FromUtf16(*className) : std::string();
    matches = matches || (hint.res_class && wanted == hint.res_class) ||
              (hint.res_name && wanted == hint.res_name);
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  return matches;
}

bool IsMatch(Connection& c, Window window, const std::u16string* className,
             const std::u16string* title) {
  bool hasClass = false;
  if (!ClassMatches(c, window, className, hasClass)) {
    return false;
  }
  std::optional<std::u16string> name = TitleOf(c, window);
  // A window with neither class nor name is no client's top-level (a frame, a helper window).
  if (!hasClass && !name) {
    return false;
  }
  return title == nullptr || (name && *name == *title);
}

bool IsShown(Connection& c, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(c.display(), window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

// Waits briefly for the window to become viewable: focusing an unviewable window is an error,
// and a window manager maps a client's frame only after it has handled the map request.
void WaitUntilViewable(Connection& c, Window window) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(500);
  while (Clock::now() < deadline) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(c.display(), window, &attributes) == 0 ||
        attributes.map_state == IsViewable) {
      return;
    }
    pollfd none{-1, 0, 0};
    poll(&none, 0, 5);
  }
}

void ActivateThroughWindowManager(Connection& c, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = c.Intern("_NET_ACTIVE_WINDOW");
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // the request comes from a pager-like tool, on the user's behalf
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(c.display(), c.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
}

}  // namespace

Window FindClientWindow(Connection& c, const std::u16string* className,
                        const std::u16string* title) {
  c.TakeError();
  // Clients sit directly below the root without a window manager and one level down inside its
  // frames with one; withdrawn windows stay below the root.
  for (Window top : ChildrenOf(c.display(), c.root())) {
    if (IsMatch(c, top, className, title)) {
      return top;
    }
    for (Window inner : ChildrenOf(c.display(), top)) {
      if (IsMatch(c, inner, className, title)) {
        return inner;
      }
    }
  }
  return None;
}

Window FindShownWindowOfSelectionOwner(Connection& c, Atom selection) {
  c.TakeError();
  const Window owner = XGetSelectionOwner(c.display(), selection);
  if (owner == None) {
    return None;
  }
  const Window clientBits = ~static_cast<Window>(xcb_get_setup(c.xcb())->resource_id_mask);
  auto ownersAndShown = [&](Window window) {
    return (window & clientBits) == (owner & clientBits) && IsShown(c, window);
  };
  // The root's children come bottom to top; the last match is the topmost.
  Window shown = None;
  for (Window top : ChildrenOf(c.display(), c.root())) {
    if (ownersAndShown(top)) {
      shown = top;
      continue;
    }
    for (Window inner : ChildrenOf(c.display(), top)) {
      if (ownersAndShown(inner)) {
        shown = inner;
      }
    }
  }
  c.TakeError();  // a window that went away while the tree was walked
  return shown;
}

bool RaiseAndFocus(Connection& c, Window window) {
  XWindowAttributes attributes{};
  c.TakeError();
  if (window == None || XGetWindowAttributes(c.display(), window, &attributes) == 0 ||
      c.TakeError() != 0) {
    return false;
  }
  XMapRaised(c.display(), window);
  XFlush(c.display());
  WaitUntilViewable(c, window);
  if (c.WindowManagerSupports("_NET_ACTIVE_WINDOW")) {
    ActivateThroughWindowManager(c, window);
  } else {
    XSetInputFocus(c.display(), window, RevertToPointerRoot, CurrentTime);
  }
  c.TakeError();
  return true;
}

}  // namespace tapcel::backend::x11
