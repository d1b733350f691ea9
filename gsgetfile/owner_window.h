// The X window of the caller's window that the chooser is to stay over.
#pragma once

#include <X11/Xlib.h>

namespace tapcel::gsgetfile {

// The record's owner is a handle of the layer inside the calling program, which this library
// cannot look up; the owner is the window the user was working in when the chooser was asked
// for. That is this process's window that holds the keyboard focus, else its topmost shown
// one. None when this process shows no window on the display.
Window FindActiveWindowOfThisProcess(Display* display);

}  // namespace tapcel::gsgetfile
