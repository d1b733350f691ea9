/*
 * Creates a surface's X window and writes the properties that describe it to window managers,
 * launchers and other programs. CreateSurfaceWindow clamps the requested rectangle, creates the
 * window unmapped and then runs the property setters, so that title, class, hints and process are
 * in place before anything maps it. Icons and the startup id are set by separate calls. No state
 * is kept here; the functions write through the Connection, which also supplies the atoms.
 */
#include "platform/backend/x11/surface_window.h"

#include <unistd.h>
#include "platform/backend/x11/xlib.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/backend/x11/startup_notification.h"
#include "platform/backend/x11/utf.h"
#include "platform/crt/module.h"

namespace tapcel::backend::x11 {
namespace {

// The length is the string's byte count, so no terminating zero is stored.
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
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
  // string; "/opt/tapcel/Tapcel_es" gives "Tapcel_es".
  return full.substr(full.find_last_of('/') + 1);
}

void SetClass(Connection& c, Window window, const std::u16string& className) {
  // WM_CLASS is two zero-terminated strings, the instance and the class, and desktops group a
  // program's windows and match its menu entry by them: both are the program's name. The
  // layer's window class, by which FindWindow looks across programs, has a property of its own.
  std::string program = ExecutableName();
  // Appended as single characters, both zeros count in size(): "ab" makes 6 bytes.
  std::string value = program + '\0' + program + '\0';
  XChangeProperty(c.display(), window, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(value.data()),
                  static_cast<int>(value.size()));
  SetUtf8Property(c, window, kWindowClassProperty, Utf8FromUtf16(className));
}

void SetProcessProperties(Connection& c, Window window) {
  // Xlib reads format 32 data as longs, so a plain pid_t here would be read past its end where
  // long is wider.
  long pid = getpid();
  XChangeProperty(c.display(), window, c.Intern("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  // One byte less than the buffer is offered, so a name cut to fit still ends in a zero for
  // strlen.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    XChangeProperty(c.display(), window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(host),
                    static_cast<int>(std::strlen(host)));
  }
}

void SetProtocolsAndHints(Connection& c, Window window, const SurfaceDesc& desc,
                          Window ownerWindow) {
  Atom deleteWindow = c.Intern("WM_DELETE_WINDOW");
  // With this protocol a close request arrives as a client message; without it a window manager
  // may cut the whole X connection.
  XSetWMProtocols(c.display(), window, &deleteWindow, 1);
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  // Input set, with no WM_TAKE_FOCUS among the protocols, is ICCCM's passive model: the window
  // manager gives the window the focus itself.
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(c.display(), window, &hints);
  if (ownerWindow != None) {
    XSetTransientForHint(c.display(), window, ownerWindow);
  }
  bool dialog = desc.dialog || ownerWindow != None;
  Atom typeAtom = c.Intern(dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
  XChangeProperty(c.display(), window, c.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&typeAtom), 1);
  if (desc.skipTaskbar) {
    // Set before the window is mapped, _NET_WM_STATE is the window's initial state.
    Atom states[] = {c.Intern("_NET_WM_STATE_SKIP_TASKBAR"), c.Intern("_NET_WM_STATE_SKIP_PAGER")};
    XChangeProperty(c.display(), window, c.Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 2);
  }
}

}  // namespace

// X refuses a window of width or height 0, and 16 bits cannot hold a larger coordinate: x 40000
// becomes 32767 and width 0 becomes 1.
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
  // When the size changes the server keeps the old pixels at the top left; the default gravity
  // would let it discard them.
  attributes.bit_gravity = NorthWestGravity;
  attributes.event_mask = kSurfaceEventMask;
  Window window =
      XCreateWindow(c.display(), c.root(), place.x, place.y, static_cast<unsigned>(place.width),
                    static_cast<unsigned>(place.height), 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
  SetWindowTitle(c, window, desc.title);
  SetClass(c, window, desc.className);
  SetProtocolsAndHints(c, window, desc, ownerWindow);
  SetPlacementHints(c, window, place);
  SetProcessProperties(c, window);
  return window;
}

void SetWindowTitle(Connection& c, Window window, const std::u16string& title) {
  std::string utf8 = Utf8FromUtf16(title);
  SetUtf8Property(c, window, "_NET_WM_NAME", utf8);
  SetUtf8Property(c, window, "_NET_WM_ICON_NAME", utf8);
  if (IsLatin1(title)) {
    // Each UTF-16 unit below 0x100 is its own Latin-1 byte, so narrowing loses nothing: U+00E9
    // becomes the byte 0xE9.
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

void SetWindowIcons(Connection& c, Window window, const std::vector<IconPixels>& icons) {
  Atom property = c.Intern("_NET_WM_ICON");
  // Format 32 properties are longs on the client's side, whatever their width.
  std::vector<long> data;
  for (const IconPixels& icon : icons) {
    // Multiplied as size_t, since the product of two large ints could overflow. A negative side
    // makes a meaningless count, but the sign tests below run first.
    std::size_t count =
        static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height);
    if (icon.width <= 0 || icon.height <= 0 || icon.argb.size() != count) {
      continue;
    }
    data.push_back(icon.width);
    data.push_back(icon.height);
    data.insert(data.end(), icon.argb.begin(), icon.argb.end());
  }
  // With no usable image the property goes away, so an earlier icon does not stay behind.
  if (data.empty()) {
    XDeleteProperty(c.display(), window, property);
    return;
  }
  XChangeProperty(c.display(), window, property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
}

void SetStartupId(Connection& c, Window window, const std::string& id) {
  SetUtf8Property(c, window, "_NET_STARTUP_ID", id);
}

void SendStartupRemove(Connection& c, Window window, const std::string& id) {
  Atom begin = c.Intern("_NET_STARTUP_INFO_BEGIN");
  Atom more = c.Intern("_NET_STARTUP_INFO");
  bool first = true;
  for (const auto& piece : StartupRemoveMessage(id)) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = first ? begin : more;
    event.xclient.format = 8;
    std::memcpy(event.xclient.data.b, piece.data(), piece.size());
    // Clients that watch the root window's property changes get the event, which is how launchers
    // listen for it.
    XSendEvent(c.display(), c.root(), False, PropertyChangeMask, &event);
    first = false;
  }
}

void SetPlacementHints(Connection& c, Window window, const Rect& place) {
  XSizeHints hints{};
  hints.flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize | PWinGravity;
  hints.x = place.x;
  hints.y = place.y;
  // Equal minimum and maximum ask the window manager to refuse resizing; a new size needs new
  // hints, or the old limits still apply.
  hints.width = hints.min_width = hints.max_width = place.width;
  hints.height = hints.min_height = hints.max_height = place.height;
  hints.win_gravity = StaticGravity;
  XSetWMNormalHints(c.display(), window, &hints);
}

}  // namespace tapcel::backend::x11
