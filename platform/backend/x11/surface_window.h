// The X window of one surface and the properties by which window managers and other clients
// know it: names, class, protocols, placement hints, owner, process.
#pragma once

#include "platform/backend/x11/xlib.h"

#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/x11/connection.h"

namespace tapcel::backend::x11 {

// The events every surface window listens to; the input method may add its own.
// The layer's window class of a surface (UTF-8), read by FindWindow in any program of the layer.
inline constexpr const char* kWindowClassProperty = "_TAPCEL_WINDOW_CLASS";

constexpr long kSurfaceEventMask =
    KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
    ExposureMask | FocusChangeMask | KeymapStateMask | StructureNotifyMask | VisibilityChangeMask;

// Position and size as X can carry them: coordinates in 16 bits, sizes of at least one pixel.
Rect ClampToX(int x, int y, int width, int height);

// Creates the unmapped window; ownerWindow (None for none) makes it transient for its owner.
Window CreateSurfaceWindow(Connection& connection, const SurfaceDesc& desc, Window ownerWindow);

void SetWindowTitle(Connection& connection, Window window, const std::u16string& title);

// _NET_WM_ICON: every image given, each as its width, height and ARGB pixels.
void SetWindowIcons(Connection& connection, Window window, const std::vector<IconPixels>& icons);

// _NET_STARTUP_ID, which tells the window manager which start (and so which key press) the
// window answers.
void SetStartupId(Connection& connection, Window window, const std::string& id);
// Tells the desktop, through the root window, that the start with that id is complete.
void SendStartupRemove(Connection& connection, Window window, const std::string& id);

// Fixed size at a position chosen by the program, so a window manager puts the surface's own
// top-left pixel (not its frame's) where the program asked.
void SetPlacementHints(Connection& connection, Window window, const Rect& place);

}  // namespace tapcel::backend::x11
