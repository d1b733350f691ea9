// The size of the screen the program appears on.
#pragma once

#include <xcb/randr.h>

#include <optional>

#include "platform/backend/x11/connection.h"

namespace tapcel::backend::x11 {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// Asks for RandR's opcode without waiting, so that the monitors can be asked for later without a
// round trip of its own.
void PrefetchMonitorExtension(Connection& connection);

// Asks for the active monitors (RandR 1.5) without waiting; none without RandR. Waits for the
// extension's answer only when no round trip has brought it since PrefetchMonitorExtension.
std::optional<xcb_randr_get_monitors_cookie_t> AskForMonitors(Connection& connection);

// The monitor that holds the pointer where the answer lists several, else the whole X screen.
ScreenSize ScreenOfPointer(Connection& connection,
                           const std::optional<xcb_randr_get_monitors_cookie_t>& monitors);

}  // namespace tapcel::backend::x11
