// Top-level windows of every client: found by class and title, raised and focused the way the
// running window manager (if any) expects.
#pragma once

#include "platform/backend/x11/xlib.h"

#include <functional>
#include <string>

#include "platform/backend/x11/connection.h"

namespace tapcel::backend::x11 {

// The first client window whose WM_CLASS (class or instance) and name match; either may be null
// to match any. None when there is no such window. askAlong, when given, is called before the
// search's first wait for the server, to send questions whose answers can come with it.
Window FindClientWindow(Connection& connection, const std::u16string* className,
                        const std::u16string* title,
                        const std::function<void()>& askAlong = nullptr);

// The topmost viewable top-level window of the client that owns the selection (a client's
// windows all have ids of its resource id range); None when it owns none or shows none.
Window FindShownWindowOfSelectionOwner(Connection& connection, Atom selection);

// Maps and raises the window, then gives it the focus; false when the window does not exist.
bool RaiseAndFocus(Connection& connection, Window window);

}  // namespace tapcel::backend::x11
