// When a button press is the second click of a double click: on the same window as the press
// before, soon enough after it and close enough to it. A press that completed a double click
// is not the first of another one.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"

namespace tapcel::user {

inline constexpr std::uint32_t kDoubleClickMs = 500;  // GetDoubleClickTime's answer
inline constexpr int kDoubleClickSize = 4;            // the square, in pixels, around the first

struct ClickRecord {
  HWND hwnd = nullptr;
  int x = 0;  // screen pixels
  int y = 0;
  std::uint32_t time = 0;  // the backend's clock, milliseconds
  bool open = false;       // the press may still become a double click
};

inline bool MakesDoubleClick(const ClickRecord& first, HWND hwnd, int x, int y,
                             std::uint32_t time) {
  auto near = [](int a, int b) {
    return a - b <= kDoubleClickSize / 2 && b - a <= kDoubleClickSize / 2;
  };
  // Unsigned difference: the clock may wrap, as the server's does after 49 days.
  return first.open && first.hwnd == hwnd && time - first.time <= kDoubleClickMs &&
         near(first.x, x) && near(first.y, y);
}

}  // namespace tapcel::user
