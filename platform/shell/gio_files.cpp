/*
 * Checks with stat whether the files GIO would open are of a kind that a plain read can finish,
 * and lists the files that decide a default application. Fixed names are joined to each folder and
 * tested one by one, while an applications folder is walked with its subfolders. Both checks stop
 * at the first file that fails. AppFilesAreSafe and DefaultAppFiles take their mimeapps names from
 * the same helper, so they agree on them.
 */
#include "platform/shell/gio_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <string_view>

namespace tapcel::shell {
namespace {

// Desktop entries in folders nested deeper than this are not looked at; GIO's own scan of
// them is not bounded, but no installed tree comes near it.
constexpr int kMaxFolderDepth = 8;

// A file GIO would open and read to its end.
bool HarmlessFile(const std::string& path) {
  struct stat info {};
  // stat follows links, so a link is judged by its target. A path that cannot be looked at counts
  // as harmless, which lets callers pass names that may not exist.
  return stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
}

// What GIO reads of an applications folder: its desktop entries, the mimeapps.list files,
// defaults.list and mimeinfo.cache.
bool ReadByGio(const std::string& name) {
  for (const char* tail : {".desktop", ".list", ".cache"}) {
    const std::string_view end(tail);
    // The sizes are compared first because the subtraction would wrap for a name shorter than the
    // ending.
    if (name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0) {
      return true;
    }
  }
  return false;
}

bool HarmlessEntries(const std::string& folder, int depth) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    return true;
  }
  bool harmless = true;
  // Subfolders are noted here and entered after closedir, so the recursion holds one directory
  // open at a time.
  std::vector<std::string> subfolders;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    if (entry->d_type == DT_DIR) {
      subfolders.push_back(name);
    } else if (entry->d_type != DT_REG && ReadByGio(name) && !HarmlessFile(folder + "/" + name)) {
      harmless = false;  // a FIFO, a device, a socket, or a link to one
      break;
    }
  }
  closedir(dir);
  // The first folder has depth 0, so entries at depth 8 are still checked but its subfolders are
  // not entered.
  for (std::size_t i = 0; harmless && i < subfolders.size() && depth < kMaxFolderDepth; ++i) {
    harmless = HarmlessEntries(folder + "/" + subfolders[i], depth + 1);
  }
  return harmless;
}

// "GNOME:ubuntu" -> {"gnome-mimeapps.list", "ubuntu-mimeapps.list", "mimeapps.list"}
std::vector<std::string> MimeappsNames(const std::string& desktops) {
  std::vector<std::string> names;
  std::string name;
  for (std::size_t i = 0; i <= desktops.size(); ++i) {
    // The extra pass at the end acts as a last colon, so the final name is stored too. Empty
    // parts, as in "GNOME::ubuntu", give no name.
    if (i == desktops.size() || desktops[i] == ':') {
      if (!name.empty()) {
        names.push_back(name + "-mimeapps.list");
      }
      name.clear();
    } else {
      // tolower is undefined for negative values other than EOF, hence the cast.
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(desktops[i])));
    }
  }
  names.push_back("mimeapps.list");
  return names;
}

}  // namespace

bool TypeFilesAreSafe(const std::vector<std::string>& dataFolders) {
  static constexpr const char* kMimeFiles[] = {
      "mime.cache", "globs2",        "globs",         "magic",     "aliases", "subclasses",
      "icons",      "generic-icons", "XMLnamespaces", "treemagic", "types"};
  for (const std::string& folder : dataFolders) {
    for (const char* name : kMimeFiles) {
      if (!HarmlessFile(folder + "/mime/" + name)) {
        return false;
      }
    }
  }
  return true;
}

bool AppFilesAreSafe(const std::vector<std::string>& configFolders,
                     const std::vector<std::string>& dataFolders, const std::string& desktops) {
  const std::vector<std::string> mimeapps = MimeappsNames(desktops);
  for (const std::string& folder : configFolders) {
    for (const std::string& name : mimeapps) {
      if (!HarmlessFile(folder + "/" + name)) {
        return false;
      }
    }
  }
  for (const std::string& folder : dataFolders) {
    // The walk goes by a name's ending, so the mimeapps files in these folders are covered without
    // being named.
    if (!HarmlessEntries(folder + "/applications", 0)) {
      return false;
    }
  }
  return true;
}

std::vector<std::string> DefaultAppFiles(const std::vector<std::string>& configFolders,
                                         const std::vector<std::string>& dataFolders,
                                         const std::string& desktops) {
  const std::vector<std::string> mimeapps = MimeappsNames(desktops);
  std::vector<std::string> files;
  for (const std::string& folder : configFolders) {
    for (const std::string& name : mimeapps) {
      files.push_back(folder + "/" + name);
    }
  }
  for (const std::string& folder : dataFolders) {
    for (const std::string& name : mimeapps) {
      files.push_back(folder + "/applications/" + name);
    }
    files.push_back(folder + "/applications/defaults.list");
    files.push_back(folder + "/applications/mimeinfo.cache");
  }
  return files;
}

}  // namespace tapcel::shell
