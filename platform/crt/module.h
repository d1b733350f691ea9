// The running program's own executable path. It lives with the C run-time rather than with the
// windowing services so that the program list code links nothing windowed.
#pragma once

#include <string>

#include "platform/base/wintypes.h"

namespace tapcel::crt {
// The executable's full path as the system gives it (bytes, normally UTF-8); empty when unknown.
const std::string& ExecutablePathUtf8();
}  // namespace tapcel::crt

// With a null module: the executable's full path (from /proc/self/exe) as UTF-16. A buffer too
// small gets the path cut to size-1 units and zero-terminated, and the result is size, as on
// the platform; otherwise the result is the length without the zero. 0 on failure, for a zero
// size, and for any non-null module (the layer knows no other modules' files).
DWORD GetModuleFileNameW(HMODULE module, LPWSTR filename, DWORD size);
