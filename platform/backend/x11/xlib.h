// Xlib, with its xcb connection for requests whose answers are taken later. Xlib names three
// event types with macros (FocusIn, FocusOut, Expose) that are also the layer's InputKind names;
// here they become constants, and the macros are gone for every file that includes this one.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tapcel::backend::x11 {
// Lets Xlib's key look-ups use XKB once it is set up on a display opened without it
// (xlib_private.cpp, the one file that needs Xlib's private structures).
void MarkKeyboardExtensionInUse(Display* display);

constexpr int kFocusInEvent = FocusIn;
constexpr int kFocusOutEvent = FocusOut;
constexpr int kExposeEvent = Expose;
}  // namespace tapcel::backend::x11

#undef FocusIn
#undef FocusOut
#undef Expose
