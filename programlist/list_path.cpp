#include <memory>

#include "platform/crt/module.h"
#include "programlist/program_list.h"

namespace {
constexpr char16_t kFolderSeparator = u'/';  // the device's is a backslash
constexpr std::u16string_view kListFileName = u"tapcel.ini";
constexpr DWORD kLongestExecutablePath = 32768;
}  // namespace

std::u16string ProgramListPathFor(std::u16string_view executablePath) {
  if (executablePath.empty()) {
    return {};  // never a bare "tapcel.ini", which would be looked up in the working folder
  }
  std::size_t separator = executablePath.rfind(kFolderSeparator);
  std::u16string path(separator == std::u16string_view::npos
                          ? executablePath
                          : executablePath.substr(0, separator + 1));
  path += kListFileName;
  // The platform leaves a path too long for its buffer open: no path, rather than a cut one
  // that would name some other file.
  if (path.size() >= kListPathSize) {
    return {};
  }
  return path;
}

std::u16string ProgramListPath() {
  // The executable path is fetched whole, so an overlong one is refused rather than read cut.
  // The buffer is not cleared: a start then touches only the memory the path fills, not 64 kB.
  std::unique_ptr<char16_t[]> buffer(new char16_t[kLongestExecutablePath]);
  DWORD length = GetModuleFileNameW(nullptr, buffer.get(), kLongestExecutablePath);
  if (length == 0 || length >= kLongestExecutablePath) {
    return {};
  }
  return ProgramListPathFor(std::u16string_view(buffer.get(), length));
}
