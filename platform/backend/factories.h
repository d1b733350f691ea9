// The constructors of the two backends: x11 for the programs, headless for the tests.
#pragma once

#include <memory>

#include "platform/backend/backend.h"

namespace tapcel::backend {

// A virtual screen of the given size; 480 x 640 unless a test asks for another.
std::unique_ptr<Backend> CreateHeadlessBackend(int screenWidth = 480, int screenHeight = 640);
// The user's X display ($DISPLAY); null when none can be opened.
std::unique_ptr<Backend> CreateX11Backend();

}  // namespace tapcel::backend
