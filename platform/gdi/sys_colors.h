// The system colours: the classic grey scheme, fixed (the layer has no colour settings).
#pragma once

#include "platform/base/wintypes.h"

namespace tapcel::gdi {

// The colour of a system colour index, with or without SYS_COLOR_INDEX_FLAG; 0 for an index
// the table does not know, as the platform answers.
COLORREF SysColor(int index);

// The index without the device's flag bit, or -1 when it names no system colour.
int SysColorIndex(int index);

}  // namespace tapcel::gdi
