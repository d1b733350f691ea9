#include "platform/crt/module.h"

#include <unistd.h>

#include <string>

#include "platform/crt/utf.h"

namespace {

// The link's target, however long; empty when it cannot be read.
std::string ReadExecutableLink() {
  std::string target(256, '\0');
  for (;;) {
    ssize_t got = ::readlink("/proc/self/exe", target.data(), target.size());
    if (got < 0) {
      return {};
    }
    if (static_cast<std::size_t>(got) < target.size()) {
      target.resize(static_cast<std::size_t>(got));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

}  // namespace

namespace tapcel::crt {

// Read once: the program asks for its path several times while it starts, and each reading of
// the link walks /proc. A program file renamed while it runs keeps the path it started with.
const std::string& ExecutablePathUtf8() {
  static const std::string path = ReadExecutableLink();
  return path;
}

}  // namespace tapcel::crt

DWORD GetModuleFileNameW(HMODULE module, LPWSTR filename, DWORD size) {
  if (module != nullptr || !filename || size == 0) {
    return 0;
  }
  // A path that is not UTF-8 comes out with U+FFFD in place of its stray bytes.
  std::u16string path = tapcel::crt::Utf16FromUtf8(tapcel::crt::ExecutablePathUtf8());
  if (path.empty()) {
    filename[0] = 0;
    return 0;
  }
  if (path.size() >= size) {
    path.copy(filename, size - 1);
    filename[size - 1] = 0;
    return size;
  }
  path.copy(filename, path.size());
  filename[path.size()] = 0;
  return static_cast<DWORD>(path.size());
}
