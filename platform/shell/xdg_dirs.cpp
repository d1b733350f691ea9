/*
 * Turns environment variables into folder names and finds programs in them. Single folders and
 * lists go through small helpers that drop relative values and supply the default, and the search
 * paths put the user's folder before the system ones. Nothing is cached or checked for existence,
 * so a caller may get folders that are not there. FindOnPath walks the PATH folders and tests each
 * candidate on disk.
 */
#include "platform/shell/xdg_dirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace tapcel::shell {
namespace {

// Unset, empty and relative values all take the fallback.
std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? std::string(value) : fallback;
}

std::vector<std::string> SplitPathList(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) {
      end = list.size();
    }
    std::string item = list.substr(start, end - start);
    // "/opt//" becomes "/opt", while the size test keeps "/" itself from becoming empty.
    while (item.size() > 1 && item.back() == '/') {
      item.pop_back();
    }
    if (!item.empty() && item[0] == '/') {  // relative entries are ignored, as XDG says
      items.push_back(std::move(item));
    }
    start = end + 1;
  }
  return items;
}

std::vector<std::string> EnvListOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  std::vector<std::string> items = SplitPathList(value != nullptr ? value : "");
  // The fallback also replaces a variable that is set but holds no absolute folder, such as "" or
  // "a:b".
  return items.empty() ? SplitPathList(fallback) : items;
}

}  // namespace

std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    return home;
  }
  // Without a usable HOME the password database decides, and "/" is the last resort.
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/";
}

std::string DataHome() {
  return EnvOr("XDG_DATA_HOME", HomeDir() + "/.local/share");
}

std::vector<std::string> DataDirs() {
  return EnvListOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

std::string ConfigHome() {
  return EnvOr("XDG_CONFIG_HOME", HomeDir() + "/.config");
}

std::vector<std::string> ConfigDirs() {
  return EnvListOr("XDG_CONFIG_DIRS", "/etc/xdg");
}

std::vector<std::string> DataSearchPath() {
  std::vector<std::string> dirs{DataHome()};
  for (std::string& dir : DataDirs()) {
    dirs.push_back(std::move(dir));
  }
  return dirs;
}

std::vector<std::string> ConfigSearchPath() {
  std::vector<std::string> dirs{ConfigHome()};
  for (std::string& dir : ConfigDirs()) {
    dirs.push_back(std::move(dir));
  }
  return dirs;
}

std::vector<std::string> ExecutableSearchPath() {
  const char* path = std::getenv("PATH");
  // An empty or relative PATH entry is dropped, so the working directory is not searched through
  // one. The default applies only when PATH is unset; an empty PATH gives an empty list.
  return SplitPathList(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  // The regular-file test is needed because access() with X_OK also succeeds for a directory that
  // may be entered. stat() follows symbolic links, so a link to a program counts.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string FindOnPath(const std::string& name) {
  if (name.empty()) {
    return {};
  }
  // As in a shell, a slash turns the search off; a relative name is then taken from the working
  // directory.
  if (name.find('/') != std::string::npos) {
    return IsExecutableFile(name) ? name : std::string();
  }
  for (const std::string& dir : ExecutableSearchPath()) {
    std::string candidate = dir + "/" + name;
    if (IsExecutableFile(candidate)) {
      return candidate;
    }
  }
  return {};
}

}  // namespace tapcel::shell
