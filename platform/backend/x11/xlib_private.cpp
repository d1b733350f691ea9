// The one place that reaches into Xlib's private display structure (Xlibint.h); every other file
// uses Xlib's and xcb's public calls. With another Xlib whose Display has another layout, or
// that keys its XKB calls on something else than this flag, XKB would stay off after the
// set-up: keys would be read through the core keyboard map, and a held key would give a release
// before each press instead of repeated presses.
#include "platform/backend/x11/xlib.h"

// Last: its min and max macros would break the standard headers.
#include <X11/Xlibint.h>

namespace tapcel::backend::x11 {

// Xlib marks a display opened with XKB ignored as having none, and its key look-ups keep to
// the core map while the mark stays; XkbUseExtension sets the extension up but leaves the mark.
void MarkKeyboardExtensionInUse(Display* display) {
  LockDisplay(display);
  display->flags = display->flags & ~static_cast<unsigned long>(XlibDisplayNoXkb);
  UnlockDisplay(display);
}

}  // namespace tapcel::backend::x11
