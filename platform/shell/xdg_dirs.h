// The XDG base folders, read from the environment each time they are asked for; the shell's
// caches ask once per process (or once per layer reset, as tests do after changing them).
#pragma once

#include <string>
#include <vector>

namespace tapcel::shell {

std::string HomeDir();
std::string DataHome();                 // $XDG_DATA_HOME or ~/.local/share
std::vector<std::string> DataDirs();    // $XDG_DATA_DIRS or /usr/local/share:/usr/share
std::string ConfigHome();               // $XDG_CONFIG_HOME or ~/.config
std::vector<std::string> ConfigDirs();  // $XDG_CONFIG_DIRS or /etc/xdg
// DataHome first, then DataDirs: the search order of applications and icons.
std::vector<std::string> DataSearchPath();
// ConfigHome first, then ConfigDirs: the search order of mimeapps.list.
std::vector<std::string> ConfigSearchPath();

// The folders of $PATH, in order.
std::vector<std::string> ExecutableSearchPath();
// The first executable regular file called name in $PATH; empty when there is none. A name
// with a slash is returned as it is when it names an executable file.
std::string FindOnPath(const std::string& name);
bool IsExecutableFile(const std::string& path);

}  // namespace tapcel::shell
