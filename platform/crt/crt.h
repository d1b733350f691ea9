// The device C run-time's wide text streams and wide string functions, holding text as UTF-16
// code units. They live in tapcel::crt so they never meet the host C library's names of the
// same spelling; the programs call them as crt::fgetws, crt::wcslen and so on.
#pragma once

#include "platform/crt/stream.h"
#include "platform/crt/wformat.h"
#include "platform/crt/wstring.h"

namespace crt = tapcel::crt;
