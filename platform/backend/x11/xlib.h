// Xlib and the extensions this backend uses. Xlib names three event types with macros
// (FocusIn, FocusOut, Expose) that are also the layer's InputKind names; here they become
// constants, and the macros are gone for every file that includes this one.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>

namespace tapcel::backend::x11 {
constexpr int kFocusInEvent = FocusIn;
constexpr int kFocusOutEvent = FocusOut;
constexpr int kExposeEvent = Expose;
}  // namespace tapcel::backend::x11

#undef FocusIn
#undef FocusOut
#undef Expose
