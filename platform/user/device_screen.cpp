/*
 * Computes where a window of a given size goes when centred over another and kept on the screen.
 * Both axes use the same one-dimensional step, and the device-sized area takes the same path as
 * any other size.
 */
#include "platform/user/device_screen.h"

#include "platform/user/user_state.h"

namespace tapcel::user {
namespace {

// Centring 240 over 0 to 100 gives -70, which is moved to the screen's 0. On a screen only 200
// wide it could not fit, so the centred start is returned unmoved.
LONG CentredStart(LONG from, LONG to, int size, LONG screenFrom, LONG screenTo) {
  LONG start = from + (to - from - size) / 2;
  if (screenTo - screenFrom < size) {
    return start;
  }
  if (start < screenFrom) {
    return screenFrom;
  }
  return start + size > screenTo ? screenTo - size : start;
}

}  // namespace

RECT CentredRect(int width, int height, const RECT& around, const RECT& screen) {
  const LONG left = CentredStart(around.left, around.right, width, screen.left, screen.right);
  const LONG top = CentredStart(around.top, around.bottom, height, screen.top, screen.bottom);
  return RECT{left, top, left + width, top + height};
}

RECT CentredPlaceFor(HWND owner, int width, int height) {
  const RECT screen{0, 0, Backend().ScreenWidth(), Backend().ScreenHeight()};
  RECT around = screen;
  // The rectangle is set again in case the failed call changed it.
  if (owner == nullptr || !::GetWindowRect(owner, &around)) {
    around = screen;
  }
  return CentredRect(width, height, around, screen);
}

RECT DeviceWorkAreaFor(HWND owner) {
  return CentredPlaceFor(owner, kDeviceWidth, kDeviceWorkHeight);
}

}  // namespace tapcel::user
