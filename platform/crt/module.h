// The running program's own executable path. It lives with the C run-time rather than with the
// windowing services so that the program list code links nothing windowed.
#pragma once

#include "platform/base/wintypes.h"

// With a null module: the executable's full path (from /proc/self/exe) as UTF-16. A buffer too
// small gets the path cut to size-1 units and zero-terminated, and the result is size, as on
// the platform; otherwise the result is the length without the zero. 0 on failure, for a zero
// size, and for any non-null module (the layer knows no other modules' files).
DWORD GetModuleFileNameW(HMODULE module, LPWSTR filename, DWORD size);
