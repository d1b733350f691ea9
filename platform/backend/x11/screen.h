// The size of the screen the program appears on.
#pragma once

#include "platform/backend/x11/connection.h"

namespace tapcel::backend::x11 {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// The monitor that holds the pointer where RandR reports several, else the whole X screen.
ScreenSize ScreenOfPointer(Connection& connection);

}  // namespace tapcel::backend::x11
