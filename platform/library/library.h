// Loading a shared library at run time, over dlopen. A bare name is searched beside the
// running executable first, then on the system's library path, never in the working folder.
#pragma once

#include "platform/base/last_error.h"  // GetLastError
#include "platform/base/wintypes.h"

using FARPROC = void (*)();

// Reasons of a failed call, read back with GetLastError().
#define ERROR_INVALID_HANDLE 6
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_PROC_NOT_FOUND 127
#define ERROR_BAD_EXE_FORMAT 193

// NULL when the library cannot be found or loaded; GetLastError then tells why:
// ERROR_MOD_NOT_FOUND when no place holds it, ERROR_BAD_EXE_FORMAT when the file found is not
// a library that loads. Loading a library again gives the same handle, counted.
HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
// NULL when the library has no such export (ERROR_PROC_NOT_FOUND) or the handle is not a
// loaded library (ERROR_INVALID_HANDLE).
FARPROC GetProcAddressW(HMODULE hModule, LPCWSTR lpProcName);
FARPROC GetProcAddress(HMODULE hModule, const char* lpProcName);
// FALSE (ERROR_INVALID_HANDLE) for a handle that names no loaded library, a freed one included.
BOOL FreeLibrary(HMODULE hLibModule);
