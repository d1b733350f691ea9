// The X selection that stands for one instance key. Pure.
#pragma once

#include <string>

namespace tapcel::backend::x11 {

// "_TAPCEL_INSTANCE_" and the 64-bit FNV-1a hash of the key in hex: a short atom name of fixed
// form for a key of any length or content (an executable path, say).
std::string InstanceSelectionName(const std::string& key);

}  // namespace tapcel::backend::x11
