// One connection to the X server: the display, its atoms, and errors that are recorded instead of
// ending the program (a focus request on a window that just vanished is a normal race).
#pragma once

#include "platform/backend/x11/xlib.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace tapcel::backend::x11 {

class Connection {
 public:
  // Opens $DISPLAY; null when no server answers.
  static std::unique_ptr<Connection> Open();
  // Waits for the server to have every request (a client that closes right after a flush can
  // lose its last ones), then closes.
  ~Connection();

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* display() const { return display_; }
  // The same connection for xcb's requests: their answers are read with the next round trip
  // that Xlib makes, so a question asked ahead costs no round trip of its own.
  xcb_connection_t* xcb() const { return XGetXCBConnection(display_); }
  int screen() const { return DefaultScreen(display_); }
  Window root() const { return RootWindow(display_, screen()); }
  int fd() const { return ConnectionNumber(display_); }
  // Pixels each way that a device pixel is shown as on this display (pixel_scale_rule.h).
  int pixelScale() const { return pixelScale_; }

  Atom Intern(const std::string& name);

  // The error code of the first X error since the last call (0: none), after a round trip so
  // that errors of the requests already sent have arrived.
  int TakeError();

  // Sets XKB up (the display is opened without it, to save its round trips before the first
  // window); false where the server lacks it. Asked once per connection.
  bool EnableKeyboardExtension();

  // Whether the window manager supports an EWMH hint (_NET_SUPPORTED on the root window).
  bool WindowManagerSupports(const char* atomName);

  // Records an error reported by the server; called by the process's X error handler.
  void RecordError(int code);

 private:
  explicit Connection(Display* display);
  void AttachToDisplay();

  Display* display_;
  int pixelScale_;
  std::unordered_map<std::string, Atom> atoms_;
  bool commonAtomsFetched_ = false;
  bool keyboardExtensionAsked_ = false;
  bool keyboardExtension_ = false;
  int firstError_ = 0;
};

}  // namespace tapcel::backend::x11
