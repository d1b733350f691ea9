// The name a picked file gives the entry.
#pragma once

#include <string_view>

// The text after the last '/': the file's whole name, extension included, empty for a path
// that ends with '/'. A path without one is a name already and is given whole.
// The device looks for its backslash instead.
std::u16string_view PickedFileName(std::u16string_view path);
