// What the plugin reads from and writes into the caller's OPENFILENAMEW. Pure: no display, no
// toolkit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/commdlg/commdlg.h"

namespace tapcel::gsgetfile {

// A record the plugin can use: one of the two sizes callers pass, and a result buffer.
bool IsUsableRecord(const OPENFILENAMEW* record);

// Puts the chosen path into lpstrFile with its terminating zero, and sets nFileOffset,
// nFileExtension and, where it is given and the name fits, lpstrFileTitle. A path that does not
// fit nMaxFile writes nothing at all and gives false: the caller never sees a cut path.
bool StoreChosenPath(OPENFILENAMEW& record, std::u16string_view path);

// The UTF-8 of a zero-terminated UTF-16 string; nullopt for null or text that is not valid
// UTF-16 (a lone surrogate).
std::optional<std::string> Utf8FromRecordText(LPCWSTR text);

// The UTF-16 of a file name as the system gives it; nullopt when the name is not UTF-8.
std::optional<std::u16string> Utf16FromFileName(const char* name);

}  // namespace tapcel::gsgetfile
