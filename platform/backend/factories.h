// The constructors of the two backends: x11 for the programs, headless for the tests.
#pragma once

#include <memory>

#include "platform/backend/backend.h"

namespace tapcel::backend {

// A virtual screen of the given size in pixels; 480 x 640 unless a test asks for another. With a
// scale above 1 it shows each device pixel as scale x scale pixels.
std::unique_ptr<Backend> CreateHeadlessBackend(int screenWidth = 480, int screenHeight = 640,
                                               int scale = 1);
// The user's X display ($DISPLAY); null when none can be opened.
std::unique_ptr<Backend> CreateX11Backend();

}  // namespace tapcel::backend
