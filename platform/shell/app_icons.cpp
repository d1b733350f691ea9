/*
 * Finds the icon for an executable by way of the desktop entry that starts it. The constructor
 * walks the application folders in search order and files each usable entry under the base name of
 * its programs. IconFor then has to check only the candidates with the executable's base name, and
 * decides by file identity, so a symbolic link matches its target. PATH is searched only when a
 * candidate is a bare name, and the answer is kept.
 */
#include "platform/shell/app_icons.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/shell/desktop_entry.h"
#include "platform/shell/xdg_dirs.h"

namespace tapcel::shell {
namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
  // The length test must come first, since the unsigned subtraction would wrap for a shorter text.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

AppIconMap::AppIconMap() {
  for (const std::string& dir : DataSearchPath()) {
    ScanFolder(dir + "/applications", "");
  }
}

void AppIconMap::ScanFolder(const std::string& folder, const std::string& idPrefix) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    return;
  }
  // Subfolders are collected and visited after closedir, so the recursion holds one directory
  // stream open at a time.
  std::vector<std::string> subfolders;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name[0] == '.') {
      continue;
    }
    if (EndsWith(name, ".desktop")) {
      const std::string id = idPrefix + name;
      // The id is taken even if AddEntry then rejects the entry, so a hidden entry in an earlier
      // folder also suppresses later ones. For example, games/chess.desktop has the id
      // games-chess.desktop.
      if (seenIds_.emplace(id, true).second) {
        AddEntry(folder + "/" + name);
      }
    } else if (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN) {
      // Some file systems report DT_UNKNOWN for everything; if the name is a plain file, opendir
      // fails and ScanFolder returns at once.
      subfolders.push_back(name);
    }
  }
  closedir(dir);
  for (const std::string& sub : subfolders) {
    ScanFolder(folder + "/" + sub, idPrefix + sub + "-");  // ids of subfolders join with '-'
  }
}

void AppIconMap::AddEntry(const std::string& path) {
  const std::optional<DesktopEntry> entry = ReadDesktopEntry(path);
  // An entry without a type is accepted as an application.
  if (!entry || entry->hidden || entry->icon.empty() ||
      (!entry->type.empty() && entry->type != "Application")) {
    return;
  }
  std::vector<std::string> programs;
  if (const auto words = SplitExecLine(entry->exec)) {
    programs.push_back(words->front().text);
  }
  if (!entry->tryExec.empty()) {
    programs.push_back(entry->tryExec);
  }
  // Exec and TryExec can name different files, so the entry is filed under both, Exec first.
  for (const std::string& program : programs) {
    byBaseName_[BaseName(program)].push_back({program, entry->icon});
  }
}

std::string AppIconMap::Resolve(const std::string& program) {
  const auto known = resolved_.find(program);
  if (known != resolved_.end()) {
    return known->second;
  }
  // A failed search is remembered too, as an empty string.
  return resolved_[program] = FindOnPath(program);
}

std::string AppIconMap::IconFor(const std::string& executable) {
  const auto candidates = byBaseName_.find(BaseName(executable));
  if (candidates == byBaseName_.end()) {
    return {};
  }
  for (const Candidate& candidate : candidates->second) {
    // A name with a slash is used as written; a bare one such as foo goes through PATH.
    const std::string program = candidate.program.find('/') != std::string::npos
                                    ? candidate.program
                                    : Resolve(candidate.program);
    if (!program.empty() && SameFile(program, executable)) {
      return candidate.icon;
    }
  }
  return {};
}

}  // namespace tapcel::shell
