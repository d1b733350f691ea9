// Loading a shared library at run time, over dlopen. A bare name is searched beside the
// running executable first, then on the system's library path, never in the working folder.
#pragma once

#include "platform/base/wintypes.h"

using FARPROC = void (*)();

// NULL when the library cannot be found or loaded; GetLastError then tells why.
HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
// NULL when the library has no such export (or the handle is not a loaded library).
FARPROC GetProcAddressW(HMODULE hModule, LPCWSTR lpProcName);
FARPROC GetProcAddress(HMODULE hModule, const char* lpProcName);
BOOL FreeLibrary(HMODULE hLibModule);
