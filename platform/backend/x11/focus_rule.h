// Which focus events the backend reports as activation changes. Pure: mode and detail are the
// X protocol's NotifyNormal ... and NotifyAncestor ... values.
#pragma once

namespace tapcel::backend::x11 {

// A FocusIn or FocusOut that moves the keyboard focus into or out of the window itself. The
// passing focus of a keyboard grab (a window manager's Alt+Tab, a menu) is not a change, nor is
// the focus moving to a child window or following the pointer under PointerRoot focus.
bool IsRealFocusChange(int mode, int detail);

}  // namespace tapcel::backend::x11
