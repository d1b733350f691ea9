/*
 * Finds the icon file for a list of names at a size, going through the chosen theme, its ancestors
 * and hicolor, then the folders without a theme. Find takes the themes from ThemeChain, which has
 * LoadTheme parse their indexes; LookupInTheme weighs an index's directories by the size rules and
 * asks a theme cache or a folder listing which files exist. Themes, listings, the chain and
 * answers are kept in the finder, so an answer once given does not follow later changes on disk.
 */
#include "platform/shell/icon_theme.h"

#include <dirent.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "platform/shell/xdg_dirs.h"

namespace tapcel::shell {
namespace {

// No icon is nearly this large, and the size rules multiply sizes by scales well within an int.
constexpr int kMaxDirectoryValue = 16384;

// The key's value; fallback when it is absent, not a number or outside 0..kMaxDirectoryValue.
int ToInt(const KeyFileGroup& group, std::string_view key, int fallback) {
  const std::string* text = group.Find(key);
  int value = fallback;
  if (text != nullptr) {
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be a number: "48px" stops short of the end and gives the fallback.
    if (error != std::errc() || end != text->data() + text->size() || value < 0 ||
        value > kMaxDirectoryValue) {
      value = fallback;
    }
  }
  return value;
}

ThemeDirectory ParseDirectory(const KeyFileGroup& group) {
  ThemeDirectory dir;
  dir.name = group.name;
  // A missing size becomes 0, which ParseThemeIndex takes as a directory to leave out.
  dir.size = ToInt(group, "Size", 0);
  // A scale of 0 would turn the products in DirectorySizeDistance to 0, so it is raised to 1.
  dir.scale = std::max(1, ToInt(group, "Scale", 1));
  const std::string type = group.Get("Type", "Threshold");
  dir.type = type == "Fixed"      ? ThemeDirectory::Type::Fixed
             : type == "Scalable" ? ThemeDirectory::Type::Scalable
                                  : ThemeDirectory::Type::Threshold;
  dir.minSize = ToInt(group, "MinSize", dir.size);
  dir.maxSize = ToInt(group, "MaxSize", dir.size);
  dir.threshold = ToInt(group, "Threshold", 2);
  return dir;
}

// Preference among the files of one name in one folder, as GTK orders them.
int ExtensionRank(std::string_view ext) {
  if (ext == "png") {
    return 3;
  }
  if (ext == "svg") {
    return 2;
  }
  // 0 also covers the empty extension that ListFolder starts from.
  return ext == "xpm" ? 1 : 0;
}

bool SettingsThemeName(const std::string& file, std::string* name) {
  std::string text;
  if (!ReadSmallFile(file, &text)) {
    return false;
  }
  const std::vector<KeyFileGroup> groups = ParseKeyFile(text);
  const KeyFileGroup* settings = FindGroup(groups, "Settings");
  const std::string* value = settings != nullptr ? settings->Find("gtk-icon-theme-name") : nullptr;
  if (value == nullptr || value->empty()) {
    return false;
  }
  *name = *value;
  if (name->size() >= 2 && name->front() == '"' && name->back() == '"') {
    *name = name->substr(1, name->size() - 2);
  }
  // A value that was only a pair of quotes is empty by now and counts as unset.
  return !name->empty();
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string key;
  for (const std::string& name : names) {
    key += name;
    // The separator keeps {"ab", "c"} and {"a", "bc"} from sharing a key.
    key += '\n';
  }
  return key;
}

}  // namespace

bool DirectoryMatchesSize(const ThemeDirectory& dir, int size, int scale) {
  if (dir.scale != scale) {
    return false;
  }
  switch (dir.type) {
    case ThemeDirectory::Type::Fixed:
      return dir.size == size;
    case ThemeDirectory::Type::Scalable:
      return dir.minSize <= size && size <= dir.maxSize;
    case ThemeDirectory::Type::Threshold:
      return dir.size - dir.threshold <= size && size <= dir.size + dir.threshold;
  }
  return false;
}

int DirectorySizeDistance(const ThemeDirectory& dir, int size, int scale) {
  // Distances are in real pixels, so directories of different scales can be compared: 24 at scale
  // 2 is 0 away from a Fixed 48 at scale 1, though DirectoryMatchesSize refuses that pair.
  const int want = size * scale;
  switch (dir.type) {
    case ThemeDirectory::Type::Fixed:
      return std::abs(dir.size * dir.scale - want);
    case ThemeDirectory::Type::Scalable:
      if (want < dir.minSize * dir.scale) {
        return dir.minSize * dir.scale - want;
      }
      return want > dir.maxSize * dir.scale ? want - dir.maxSize * dir.scale : 0;
    case ThemeDirectory::Type::Threshold:
      // The threshold sets the band with distance 0, but outside it the distance counts from
      // MinSize or MaxSize, which default to Size: with Size 48, threshold 2 and 40 wanted it is
      // 48 - 40 = 8.
      if (want < (dir.size - dir.threshold) * dir.scale) {
        return dir.minSize * dir.scale - want;
      }
      if (want > (dir.size + dir.threshold) * dir.scale) {
        return want - dir.maxSize * dir.scale;
      }
      return 0;
  }
  return INT_MAX;
}

ThemeIndex ParseThemeIndex(std::string_view text) {
  ThemeIndex index;
  const std::vector<KeyFileGroup> groups = ParseKeyFile(text);
  const KeyFileGroup* head = FindGroup(groups, "Icon Theme");
  if (head == nullptr) {
    return index;
  }
  index.inherits = SplitList(head->Get("Inherits"), ',');
  std::vector<std::string> names = SplitList(head->Get("Directories"), ',');
  for (const std::string& extra : SplitList(head->Get("ScaledDirectories"), ',')) {
    names.push_back(extra);
  }
  // hicolor's index has some 650 groups: looking each directory up by a scan of them all
  // would cost more than reading the file. The first group of a name wins, as in FindGroup.
  std::unordered_map<std::string_view, const KeyFileGroup*> byName;
  byName.reserve(groups.size());
  for (const KeyFileGroup& group : groups) {
    // emplace leaves an existing key alone, so the first group stays. Keys and values refer into
    // groups, which must not change while byName is used.
    byName.emplace(group.name, &group);
  }
  for (const std::string& name : names) {
    const auto found = byName.find(name);
    if (found == byName.end()) {
      continue;
    }
    ThemeDirectory dir = ParseDirectory(*found->second);
    if (dir.size > 0) {
      index.directories.push_back(std::move(dir));
    }
  }
  return index;
}

std::string CurrentThemeName() {
  std::string name;
  if (SettingsThemeName(ConfigHome() + "/gtk-3.0/settings.ini", &name)) {
    return name;
  }
  for (const std::string& dir : ConfigDirs()) {
    if (SettingsThemeName(dir + "/gtk-3.0/settings.ini", &name)) {
      return name;
    }
  }
  return "Adwaita";
}

IconFolders IconBaseFolders() {
  IconFolders folders;
  // Order matters: LoadTheme takes the index from the first folder that has one, and equal finds
  // go to the earlier folder.
  folders.themed.push_back(HomeDir() + "/.icons");
  for (const std::string& dir : DataSearchPath()) {
    folders.themed.push_back(dir + "/icons");
  }
  folders.unthemed = "/usr/share/pixmaps";
  return folders;
}

IconFinder::IconFinder(std::string themeName, bool useThemeCaches)
    : themeName_(std::move(themeName)), useThemeCaches_(useThemeCaches) {
  IconFolders folders = IconBaseFolders();
  baseDirs_ = std::move(folders.themed);
  pixmapsDir_ = std::move(folders.unthemed);
}

IconFinder::~IconFinder() = default;

const IconFinder::Theme* IconFinder::LoadTheme(const std::string& name) {
  const auto known = themes_.find(name);
  if (known != themes_.end()) {
    // A stored null is a remembered failure, so a theme without an index is not looked for again.
    return known->second.get();
  }
  auto theme = std::make_unique<Theme>();
  bool indexRead = false;
  // A theme may be spread over several base folders: the first index read describes them all, and
  // each folder with a cache or any listed entry becomes a root.
  for (const std::string& base : baseDirs_) {
    const std::string root = base + "/" + name;
    std::string text;
    if (!indexRead && ReadSmallFile(root + "/index.theme", &text)) {
      theme->index = ParseThemeIndex(text);
      indexRead = true;
    }
    std::unique_ptr<ThemeCache> cache = useThemeCaches_ ? ThemeCache::Open(root) : nullptr;
    if (cache || !ListFolder(root).empty()) {
      // roots and caches grow together and share indexes; a null cache tells Extension to list the
      // folder.
      theme->roots.push_back(root);
      theme->caches.push_back(std::move(cache));
    }
  }
  if (!indexRead) {
    theme.reset();
  }
  return (themes_[name] = std::move(theme)).get();
}

const IconFinder::Listing& IconFinder::ListFolder(const std::string& path) {
  const auto known = listings_.find(path);
  if (known != listings_.end()) {
    return known->second;
  }
  // The entry is made before the folder is opened, so a missing folder is remembered as empty.
  Listing& listing = listings_[path];
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) {
    return listing;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string_view file(entry->d_name);
    const std::size_t dot = file.rfind('.');
    if (file[0] == '.') {
      continue;
    }
    if (dot == std::string_view::npos || ExtensionRank(file.substr(dot + 1)) == 0) {
      // The empty extension means no icon, yet the entry lets LoadTheme see that a root holding
      // just subfolders is not empty. emplace does not disturb an extension already stored under
      // that name.
      listing.emplace(std::string(file), std::string());  // a subfolder, or an unknown file
      continue;
    }
    const std::string stem(file.substr(0, dot));
    const std::string ext(file.substr(dot + 1));
    std::string& best = listing[stem];
    // readdir promises no order, so the best extension so far is kept: a.xpm, a.svg and a.png end
    // as png whichever comes first.
    if (ExtensionRank(ext) > ExtensionRank(best)) {
      best = ext;
    }
  }
  closedir(dir);
  return listing;
}

std::vector<const IconFinder::Theme*> IconFinder::ThemeChain() {
  if (chainBuilt_) {
    return chain_;
  }
  chainBuilt_ = true;
  std::set<std::string> seen;
  std::vector<std::string> pending{themeName_};
  // Depth first, as the freedesktop icon theme look-up's recursion visits the parents.
  while (!pending.empty()) {
    const std::string name = pending.front();
    pending.erase(pending.begin());
    // seen ends inheritance loops, and hicolor is held back so that it comes last wherever it is
    // named.
    if (name == "hicolor" || !seen.insert(name).second) {
      continue;
    }
    if (const Theme* theme = LoadTheme(name)) {
      chain_.push_back(theme);
      // Parents go to the front: if T inherits A and B, and A inherits C, the order is T, A, C, B,
      // hicolor.
      pending.insert(pending.begin(), theme->index.inherits.begin(), theme->index.inherits.end());
    }
  }
  if (const Theme* hicolor = LoadTheme("hicolor")) {
    chain_.push_back(hicolor);
  }
  return chain_;
}

// An exact size match of any of the names wins; otherwise the closest size of any of them.
std::string IconFinder::LookupInTheme(const Theme& theme, const std::vector<std::string>& names,
                                      int size) {
  std::string closest;
  int closestDistance = INT_MAX;
  for (const std::string& name : names) {
    for (const ThemeDirectory& dir : theme.index.directories) {
      for (std::size_t root = 0; root < theme.roots.size(); ++root) {
        const std::string ext = Extension(theme, root, dir.name, name);
        if (ext.empty()) {
          continue;
        }
        // The scale asked for is 1, so a directory of a higher scale can be chosen only as the
        // closest.
        if (DirectoryMatchesSize(dir, size, 1)) {
          return theme.roots[root] + "/" + dir.name + "/" + name + "." + ext;
        }
        const int distance = DirectorySizeDistance(dir, size, 1);
        // Strictly less, so a tie keeps the earlier name, then the earlier directory, then the
        // earlier root.
        if (distance < closestDistance) {
          closest = theme.roots[root] + "/" + dir.name + "/" + name + "." + ext;
          closestDistance = distance;
        }
      }
    }
  }
  return closest;
}

std::string IconFinder::Extension(const Theme& theme, std::size_t root, const std::string& folder,
                                  const std::string& name) {
  // Where a cache is open its answer is final: an empty one does not fall back to listing the
  // folder.
  if (theme.caches[root]) {
    return theme.caches[root]->Extension(name, folder);
  }
  const Listing& listing = ListFolder(theme.roots[root] + "/" + folder);
  const auto file = listing.find(name);
  return file == listing.end() ? std::string() : file->second;
}

std::string IconFinder::LookupUnthemed(const std::vector<std::string>& names) {
  std::vector<std::string> folders = baseDirs_;
  folders.push_back(pixmapsDir_);
  // Names are the outer loop, so an earlier name in the last folder beats a later name in the
  // first. Size plays no part here.
  for (const std::string& name : names) {
    for (const std::string& folder : folders) {
      const Listing& listing = ListFolder(folder);
      const auto file = listing.find(name);
      if (file != listing.end() && !file->second.empty()) {
        return folder + "/" + name + "." + file->second;
      }
    }
  }
  return {};
}

std::string IconFinder::Find(const std::vector<std::string>& names, int size) {
  const auto key = std::make_pair(JoinNames(names), size);
  const auto known = found_.find(key);
  if (known != found_.end()) {
    return known->second;
  }
  std::string path;
  // The first theme with any of the names wins, so a poor fit in the chosen theme is preferred to
  // an exact one in its parent.
  for (const Theme* theme : ThemeChain()) {
    path = LookupInTheme(*theme, names, size);
    if (!path.empty()) {
      break;
    }
  }
  if (path.empty()) {
    path = LookupUnthemed(names);
  }
  // An empty path is stored too, so a failed search is not repeated for the same names and size.
  return found_[key] = path;
}

}  // namespace tapcel::shell
