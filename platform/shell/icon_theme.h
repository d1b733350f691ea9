// Finding an icon file by name in the desktop's icon theme, by the freedesktop Icon Theme rules:
// the current theme, the themes it inherits, then hicolor, then the unthemed pixmaps folder;
// in each theme the directory whose size matches, else the closest one.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/shell/icon_theme_cache.h"
#include "platform/shell/key_file.h"

namespace tapcel::shell {

struct ThemeDirectory {
  enum class Type { Fixed, Scalable, Threshold };
  std::string name;  // the subfolder, "48x48/apps"
  Type type = Type::Threshold;
  int size = 0;
  int scale = 1;
  int minSize = 0;
  int maxSize = 0;
  int threshold = 2;
};

// The directory rules of the freedesktop Icon Theme Specification.
bool DirectoryMatchesSize(const ThemeDirectory& dir, int size, int scale);
int DirectorySizeDistance(const ThemeDirectory& dir, int size, int scale);

struct ThemeIndex {
  std::vector<std::string> inherits;
  std::vector<ThemeDirectory> directories;
};
// The index.theme text of a theme; directories without a valid Size are left out.
ThemeIndex ParseThemeIndex(std::string_view text);

// The icon theme the desktop uses: gtk-icon-theme-name of GTK's settings.ini (the user's, then
// the system's), else Adwaita. GSettings is not asked: reading it would start the dconf client.
std::string CurrentThemeName();

struct IconFolders {
  std::vector<std::string> themed;  // $HOME/.icons, then each XDG data folder's icons
  std::string unthemed;             // the pixmaps folder
};
IconFolders IconBaseFolders();

class IconFinder {
 public:
  // The theme and the base folders ($HOME/.icons, the XDG data folders' icons, the pixmaps
  // folder) are read now; theme indexes and folder listings when first needed, then kept.
  // useThemeCaches: read GTK's icon-theme.cache where a theme folder has a valid one.
  explicit IconFinder(std::string themeName = CurrentThemeName(), bool useThemeCaches = true);
  ~IconFinder();

  // The file of the first of names that any theme of the chain has, at the size closest to
  // size; the unthemed pixmaps last. Empty when none of the names is found.
  std::string Find(const std::vector<std::string>& names, int size);

  const std::string& themeName() const { return themeName_; }

 private:
  struct Theme {
    std::vector<std::string> roots;  // the theme's folder in each base folder that has it
    std::vector<std::unique_ptr<ThemeCache>> caches;  // per root; null: list the folders
    ThemeIndex index;
  };
  // Image files of one folder: the name without its extension -> the best extension found.
  using Listing = std::unordered_map<std::string, std::string>;

  const Theme* LoadTheme(const std::string& name);
  const Listing& ListFolder(const std::string& path);
  std::vector<const Theme*> ThemeChain();
  std::string LookupInTheme(const Theme& theme, const std::vector<std::string>& names, int size);
  std::string LookupUnthemed(const std::vector<std::string>& names);

  std::string Extension(const Theme& theme, std::size_t root, const std::string& folder,
                        const std::string& name);

  std::string themeName_;
  bool useThemeCaches_;
  std::vector<std::string> baseDirs_;
  std::string pixmapsDir_;
  std::map<std::string, std::unique_ptr<Theme>> themes_;  // null: the theme is not installed
  std::unordered_map<std::string, Listing> listings_;
  std::vector<const Theme*> chain_;
  bool chainBuilt_ = false;
  std::map<std::pair<std::string, int>, std::string> found_;  // joined names and size -> file
};

}  // namespace tapcel::shell
