// Writing the layer's cache files so that a reader never sees half a file and a process killed
// while writing leaves nothing behind.
#pragma once

#include <string>
#include <string_view>

namespace tapcel::base {

// Replaces the file with bytes (private to the user, 0600), making its missing folders (0700).
// The bytes go into a file without a name in the same folder, which gets one and replaces the
// old file only once written whole; a file system without unnamed files falls back to a
// temporary name beside it. A symbolic link in the file's place is replaced, never followed.
// False when it could not be written, and then nothing is left behind.
bool ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace tapcel::base
