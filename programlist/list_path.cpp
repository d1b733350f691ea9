#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/crt/module.h"
#include "platform/crt/utf.h"
#include "programlist/program_list.h"

namespace {
constexpr char16_t kFolderSeparator = u'/';  // the device's is a backslash
constexpr std::u16string_view kListFileName = u"tapcel.ini";
constexpr std::u16string_view kUserListInConfig = u"/tapcel/tapcel.ini";
constexpr DWORD kLongestExecutablePath = 32768;

std::u16string FolderOf(std::u16string_view path) {
  std::size_t separator = path.rfind(kFolderSeparator);
  return std::u16string(separator == std::u16string_view::npos ? path
                                                               : path.substr(0, separator + 1));
}

std::u16string RunningExecutablePath() {
  // The executable path is fetched whole, so an overlong one is refused rather than read cut.
  // The buffer is not cleared: a start then touches only the memory the path fills, not 64 kB.
  std::unique_ptr<char16_t[]> buffer(new char16_t[kLongestExecutablePath]);
  DWORD length = GetModuleFileNameW(nullptr, buffer.get(), kLongestExecutablePath);
  if (length == 0 || length >= kLongestExecutablePath) {
    return {};
  }
  return std::u16string(buffer.get(), length);
}

// A save replaces the list through a new file in its folder, or rewrites the file in place
// where only the file may be written: either makes the list beside the user's.
bool ListBesideIsWritable(std::u16string_view executablePath) {
  std::u16string folder = FolderOf(executablePath);
  if (folder.empty()) {
    return false;
  }
  if (::access(tapcel::crt::Utf8FromUtf16(folder).c_str(), W_OK | X_OK) == 0) {
    return true;
  }
  std::u16string list = ProgramListPathFor(executablePath);
  return !list.empty() && ::access(tapcel::crt::Utf8FromUtf16(list).c_str(), W_OK) == 0;
}

bool FileExists(const std::u16string& path) {
  struct stat info {};
  return !path.empty() && ::stat(tapcel::crt::Utf8FromUtf16(path).c_str(), &info) == 0;
}

std::u16string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  // As the XDG rules say, a relative value is ignored.
  if (value == nullptr || value[0] != '/') {
    return {};
  }
  return tapcel::crt::Utf16FromUtf8(value);
}
}  // namespace

std::u16string ProgramListPathFor(std::u16string_view executablePath) {
  if (executablePath.empty()) {
    return {};  // never a bare "tapcel.ini", which would be looked up in the working folder
  }
  std::u16string path = FolderOf(executablePath);
  path += kListFileName;
  // The platform leaves a path too long for its buffer open: no path, rather than a cut one
  // that would name some other file.
  if (path.size() >= kListPathSize) {
    return {};
  }
  return path;
}

ProgramListPlace ProgramListPlaceFor(std::u16string_view executablePath,
                                     const ListPlaceFacts& facts) {
  std::u16string beside = ProgramListPathFor(executablePath);
  if (facts.besideWritable || facts.userList.empty()) {
    return {beside, beside};
  }
  if (facts.userListExists) {
    return {facts.userList, facts.userList};
  }
  return {beside, facts.userList};
}

std::u16string UserProgramListPath() {
  std::u16string config = AbsoluteVariable("XDG_CONFIG_HOME");
  if (config.empty()) {
    std::u16string home = AbsoluteVariable("HOME");
    if (home.empty()) {
      return {};
    }
    config = home + u"/.config";
  }
  std::u16string path = config + std::u16string(kUserListInConfig);
  return path.size() < kListPathSize ? path : std::u16string();
}

ProgramListPlace ProgramListPlaceNow() {
  std::u16string executable = RunningExecutablePath();
  ListPlaceFacts facts;
  facts.besideWritable = ListBesideIsWritable(executable);
  if (!facts.besideWritable) {
    facts.userList = UserProgramListPath();
    facts.userListExists = FileExists(facts.userList);
  }
  return ProgramListPlaceFor(executable, facts);
}

std::u16string ProgramListPath() {
  return ProgramListPlaceNow().read;
}
