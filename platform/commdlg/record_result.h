// Writing the chosen file into the caller's OPENFILENAMEW: the path, where its name and
// extension start, and the name alone. Never writes past a buffer the record gives.
#pragma once

#include <string_view>

#include "platform/commdlg/commdlg.h"

namespace tapcel::commdlg {

// The record's size the dialog takes: the device's or this layer's own.
bool IsAcceptedRecordSize(DWORD size);

// 0 when the path is written; FNERR_BUFFERTOOSMALL when it needs more than nMaxFile characters
// with its zero: then, as the platform documents, only the first character of lpstrFile is
// written, with the size that would have been needed (when the buffer has one character).
DWORD WriteChosenPath(OPENFILENAMEW& record, std::u16string_view path);

}  // namespace tapcel::commdlg
