// The device screen that the programs were laid out for, a portrait QVGA Pocket PC, named once.
// On a desktop the windows that would fill the device's screen get its size instead of the
// monitor's, so a 240-pixel layout does not sit in a corner of a wide screen.
#pragma once

#include "platform/base/wintypes.h"

namespace tapcel::user {

inline constexpr int kDeviceWidth = 240;
inline constexpr int kDeviceHeight = 320;
inline constexpr int kDeviceTaskBar = 26;
// The working area: the device's screen less its task bar.
inline constexpr int kDeviceWorkHeight = kDeviceHeight - kDeviceTaskBar;

// A width x height rectangle centred on around and moved inside screen where it fits there;
// where it does not, it keeps the centred place (negative coordinates included).
RECT CentredRect(int width, int height, const RECT& around, const RECT& screen);

// A width x height place for a top-level window: centred on its owner when it has one, else on
// the screen (the pointer's monitor), and inside the screen where it fits.
RECT CentredPlaceFor(HWND owner, int width, int height);

// The device's working area for a top-level window, placed as CentredPlaceFor places it.
RECT DeviceWorkAreaFor(HWND owner);

}  // namespace tapcel::user
