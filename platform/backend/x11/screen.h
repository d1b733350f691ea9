// The monitor that the program appears on.
#pragma once

#include <xcb/randr.h>

#include <optional>

#include "platform/backend/backend.h"
#include "platform/backend/x11/connection.h"

namespace tapcel::backend::x11 {

// Asks for RandR's opcode without waiting, so that the monitors can be asked for later without a
// round trip of its own.
void PrefetchMonitorExtension(Connection& connection);

// Asks for the active monitors (RandR 1.5) without waiting; none without RandR. Waits for the
// extension's answer only when no round trip has brought it since PrefetchMonitorExtension.
std::optional<xcb_randr_get_monitors_cookie_t> AskForMonitors(Connection& connection);

// The monitor that holds the pointer (screen_choice.h), in root coordinates; the pointer is
// asked for only where the answer lists several monitors. The whole X screen without RandR.
Rect ScreenOfPointer(Connection& connection,
                     const std::optional<xcb_randr_get_monitors_cookie_t>& monitors);

}  // namespace tapcel::backend::x11
