// The reason of the layer's last failed call, shared by every service that reports one (the
// shell's starts, the loading of libraries): the platform keeps one such value per thread, and
// the programs have one thread.
#pragma once

#include "platform/base/wintypes.h"

DWORD GetLastError();
void SetLastError(DWORD error);
