#include "platform/backend/x11/connection.h"

#include <sys/socket.h>
#include "platform/backend/x11/xlib.h"

#include "platform/backend/x11/pixel_scale_rule.h"

#include <cstdlib>
#include <vector>

namespace tapcel::backend::x11 {
namespace {

// Each display carries a pointer to its Connection in Xlib's per-display extension data, so the
// process-wide error handler finds the right one without a global of ours.
constexpr int kConnectionDataNumber = 0x7A9C0E1;

// The atoms every surface window needs: the first look-up fetches them all in its round trip
// instead of one round trip each.
constexpr const char* kCommonAtoms[] = {"UTF8_STRING",
                                        "_NET_WM_NAME",
                                        "_NET_WM_ICON_NAME",
                                        "WM_PROTOCOLS",
                                        "WM_DELETE_WINDOW",
                                        "_NET_WM_WINDOW_TYPE",
                                        "_NET_WM_WINDOW_TYPE_NORMAL",
                                        "_NET_WM_WINDOW_TYPE_DIALOG",
                                        "_NET_WM_PID",
                                        "_NET_WM_STATE",
                                        "_NET_WM_STATE_SKIP_TASKBAR",
                                        "_NET_WM_STATE_SKIP_PAGER",
                                        "_TAPCEL_WINDOW_CLASS",
                                        "_NET_STARTUP_ID"};

// A window's whole frame fits in the socket's send buffer: the put is handed to the kernel at
// once and the server reads it in one go, instead of client and server waking each other for
// every piece that the default buffer (about 200 kB) holds. The kernel caps the size at its
// net.core.wmem_max; a smaller buffer is only slower.
constexpr int kSendBufferBytes = 1 << 20;

void EnlargeSendBuffer(Display* display) {
  int size = kSendBufferBytes;
  setsockopt(ConnectionNumber(display), SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
}

int KeepPrivateData(XExtData*) {
  return 0;
}

XExtData** ExtensionListOf(Display* display) {
  XEDataObject object;
  object.display = display;
  return XEHeadOfExtensionList(object);
}

// X errors never end the program: they are recorded on the connection and the call goes on.
int RecordXError(Display* display, XErrorEvent* error) {
  if (XExtData* data = XFindOnExtensionList(ExtensionListOf(display), kConnectionDataNumber)) {
    reinterpret_cast<Connection*>(data->private_data)->RecordError(error->error_code);
  }
  return 0;
}

}  // namespace

std::unique_ptr<Connection> Connection::Open() {
  // Xlib sets up XKB while it opens the display, two round trips before the program's first
  // window; the backend does it after the first frame (EnableKeyboardExtension). Until then a
  // key is read through the core keyboard map, which Xlib falls back to.
  XkbIgnoreExtension(True);
  Display* display = XOpenDisplay(nullptr);
  XkbIgnoreExtension(False);
  if (display == nullptr) {
    return nullptr;
  }
  XSetErrorHandler(RecordXError);
  EnlargeSendBuffer(display);
  std::unique_ptr<Connection> connection(new Connection(display));
  connection->AttachToDisplay();
  return connection;
}

// XOpenDisplay has read the resources already: the scale costs no round trip.
Connection::Connection(Display* display)
    : display_(display),
      pixelScale_(PixelScaleFor(
          std::getenv("TAPCEL_SCALE"),
          XftDpiOf(XResourceManagerString(display) != nullptr ? XResourceManagerString(display)
                                                              : ""))) {}

void Connection::AttachToDisplay() {
  auto* data = static_cast<XExtData*>(std::calloc(1, sizeof(XExtData)));
  if (data == nullptr) {
    return;
  }
  data->number = kConnectionDataNumber;
  data->free_private = KeepPrivateData;
  data->private_data = reinterpret_cast<XPointer>(this);
  XAddToExtensionList(ExtensionListOf(display_), data);
}

Connection::~Connection() {
  XSync(display_, False);
  XCloseDisplay(display_);
}

Atom Connection::Intern(const std::string& name) {
  auto found = atoms_.find(name);
  if (found != atoms_.end()) {
    return found->second;
  }
  std::vector<const char*> names{name.c_str()};
  if (!commonAtomsFetched_) {
    commonAtomsFetched_ = true;
    for (const char* common : kCommonAtoms) {
      if (name != common) {
        names.push_back(common);
      }
    }
  }
  std::vector<Atom> atoms(names.size(), None);
  if (XInternAtoms(display_, const_cast<char**>(names.data()), static_cast<int>(names.size()),
                   False, atoms.data()) == 0) {
    // Some failed (the server ran out of atoms): each is asked for again on its own.
    return XInternAtom(display_, name.c_str(), False);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    atoms_.emplace(names[i], atoms[i]);
  }
  return atoms[0];
}

bool Connection::EnableKeyboardExtension() {
  if (!keyboardExtensionAsked_) {
    keyboardExtensionAsked_ = true;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    // Asked with version pointers, Xlib sets the extension up although the display was opened
    // without it; the display's "no XKB" mark from the open goes once it is in use.
    keyboardExtension_ = XkbUseExtension(display_, &major, &minor) != 0;
    if (keyboardExtension_) {
      MarkKeyboardExtensionInUse(display_);
    }
  }
  return keyboardExtension_;
}

void Connection::RecordError(int code) {
  if (firstError_ == 0) {
    firstError_ = code;
  }
}

int Connection::TakeError() {
  XSync(display_, False);
  int code = firstError_;
  firstError_ = 0;
  return code;
}

bool Connection::WindowManagerSupports(const char* atomName) {
  Atom wanted = Intern(atomName);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, root(), Intern("_NET_SUPPORTED"), 0, 4096, False, XA_ATOM, &type,
                         &format, &count, &after, &data) != Success) {
    return false;
  }
  bool supported = false;
  if (type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count && !supported; ++i) {
      supported = atoms[i] == wanted;
    }
  }
  if (data != nullptr) {
    XFree(data);
  }
  return supported;
}

}  // namespace tapcel::backend::x11
