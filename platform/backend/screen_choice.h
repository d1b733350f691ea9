// Which monitor is "the screen" for a program: a pure rule shared by the backends.
#pragma once

#include <optional>
#include <vector>

#include "platform/backend/backend.h"

namespace tapcel::backend {

struct Monitor {
  Rect area;  // in the display's coordinates
  bool primary = false;
};

struct Point {
  int x = 0;
  int y = 0;
};

// The monitor that holds the pointer (the first listed, where they overlap); without a pointer
// or with the pointer outside every monitor, the primary one, else the first; with no monitors
// the whole display.
inline Rect ChooseScreen(const std::vector<Monitor>& monitors, const std::optional<Point>& pointer,
                         const Rect& whole) {
  if (monitors.empty()) {
    return whole;
  }
  if (pointer) {
    for (const Monitor& m : monitors) {
      const Rect& a = m.area;
      if (pointer->x >= a.x && pointer->y >= a.y && pointer->x < a.x + a.width &&
          pointer->y < a.y + a.height) {
        return a;
      }
    }
  }
  for (const Monitor& m : monitors) {
    if (m.primary) {
      return m.area;
    }
  }
  return monitors.front().area;
}

}  // namespace tapcel::backend
