// SHGetFileInfo: a file's icon (a URL's: its application's) from the desktop's icon theme, scaled
// to the layer's icon size.
// Everything found is kept for the life of the process (the layer state), so a list of files
// costs one theme look-up per kind of file and one image decode per icon file.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/cache_file.h"
#include "platform/base/idle_work.h"
#include "platform/gdi/gdi.h"
#include "platform/shell/app_icons.h"
#include "platform/shell/content_type.h"
#include "platform/shell/desktop_entry.h"
#include "platform/shell/gio_library.h"
#include "platform/shell/icon_disk_cache.h"
#include "platform/shell/icon_image.h"
#include "platform/shell/icon_theme.h"
#include "platform/shell/resolved_icon_cache.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_state.h"
#include "platform/shell/uri.h"
#include "platform/shell/utf.h"

namespace tapcel::shell {
namespace {

// Which icon the shell shows for a file or a URL, before it is looked up in the theme.
struct IconChoice {
  std::string file;                    // an image file named directly (Icon=/path)
  std::vector<std::string> names;      // theme icon names, most wanted first
  std::vector<std::string> fallbacks;  // the generic icon of the kind, when no theme has names
};

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

IconFinder& Finder() {
  auto& state = State();
  if (!state.icons) {
    state.icons = std::make_unique<IconFinder>();
  }
  return *state.icons;
}

AppIconMap& Apps() {
  auto& state = State();
  if (!state.apps) {
    state.apps = std::make_unique<AppIconMap>();
  }
  return *state.apps;
}

// An Icon= value: an absolute path is the image itself; a name (some entries add an
// extension, which the theme rules do not want) is looked up, with the fallback after it.
void AddIconValue(const std::string& value, const char* fallback, IconChoice* choice) {
  if (!value.empty() && value[0] == '/') {
    choice->file = value;
  } else if (!value.empty()) {
    std::string name = value;
    for (const char* ext : {".png", ".svg", ".xpm"}) {
      if (EndsWith(name, ext)) {
        name.resize(name.size() - 4);
      }
    }
    choice->names.push_back(name);
  }
  choice->fallbacks.push_back(fallback);
}

using IconImage = std::shared_ptr<const gdi::ArgbImage>;

// The icon form of decoded pixels, which it takes over: the icons and image list entries made
// of it share it.
IconImage ToIconImage(ArgbImage decoded) {
  return gdi::MakeIconImage(decoded.width, decoded.height, std::move(decoded.pixels));
}

IconImage Image(const std::string& file, int size) {
  auto& images = State().images;
  const std::string key = file + "\n" + std::to_string(size);
  const auto known = images.find(key);
  if (known != images.end()) {
    return known->second;
  }
  const std::string cache = base::CachePath("icons");
  std::optional<ArgbImage> loaded = LoadCachedIcon(cache, file, size);
  if (!loaded && (loaded = LoadIconImage(file, size))) {
    StoreCachedIcon(cache, file, size, *loaded);
  }
  return images[key] = loaded ? ToIconImage(std::move(*loaded)) : nullptr;
}

// Folder: the folder icon. Desktop entry: its Icon=. Executable: the icon of the installed
// application that runs it, else the generic executable icon. Any other file: the icons of its
// content type. keepable is false when types are not known (no GIO): the answer would change
// once they are.
IconChoice ChooseIconOf(const std::string& path, const struct stat& info, bool* keepable) {
  IconChoice choice;
  if (S_ISDIR(info.st_mode)) {
    choice.names = {"folder", "inode-directory"};
    choice.fallbacks = {"folder"};
  } else if (S_ISREG(info.st_mode) && EndsWith(path, ".desktop")) {
    const std::optional<DesktopEntry> entry = ReadDesktopEntry(path);
    AddIconValue(entry ? entry->icon : std::string(), "application-x-executable", &choice);
  } else if (S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0) {
    AddIconValue(Apps().IconFor(path), "application-x-executable", &choice);
  } else {
    const std::string type = ContentTypeOf(path, false);
    choice.names = IconNamesForContentType(type);
    choice.fallbacks = {GenericIconOfKind(type)};
    *keepable = ContentTypesKnown();
  }
  return choice;
}

// The last resort when no theme is installed at all: a plain sheet with a folded corner, drawn
// once per size and kept with the decoded images.
IconImage DrawnGenericIcon(int size) {
  auto& kept = State().images["\ngeneric\n" + std::to_string(size)];
  if (kept) {
    return kept;
  }
  ArgbImage sheet{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size, 0)};
  const int left = size / 6, right = size - size / 6, top = size / 12, bottom = size - size / 12;
  const int fold = size / 4;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (x - (right - fold) > y - top) {
        continue;  // cut off by the folded corner
      }
      const bool edge = x == left || x == right - 1 || y == top || y == bottom - 1 ||
                        x - (right - fold) == y - top;
      sheet.pixels[static_cast<std::size_t>(y) * size + x] = edge ? 0xFF808080 : 0xFFFFFFFF;
    }
  }
  return kept = ToIconImage(std::move(sheet));
}

// A file's icon found through the theme: the image and the file it came from (empty for the
// drawn generic icon).
struct Resolution {
  IconImage image;
  std::string file;
};

Resolution Resolve(const IconChoice& choice, int size) {
  Resolution found;
  if (!choice.file.empty()) {
    if ((found.image = Image(choice.file, size))) {
      found.file = choice.file;
      return found;
    }
  }
  for (const auto* names : {&choice.names, &choice.fallbacks}) {
    found.file = names->empty() ? "" : Finder().Find(*names, size);
    if ((found.image = found.file.empty() ? nullptr : Image(found.file, size))) {
      return found;
    }
  }
  // A file the theme lists but that does not decode: each name on its own, generic ones last.
  for (const auto* names : {&choice.names, &choice.fallbacks}) {
    for (const std::string& name : *names) {
      found.file = Finder().Find({name}, size);
      if ((found.image = found.file.empty() ? nullptr : Image(found.file, size))) {
        return found;
      }
    }
  }
  found.file.clear();
  found.image = DrawnGenericIcon(size);
  return found;
}

// Written once, when the program next waits (or, should it never wait, when the layer's state
// goes at exit), not at every answer found: a list of new files would rewrite the file for each.
void KeepResolvedIconsLater() {
  auto& state = State();
  if (!state.knownIconsChanged) {
    state.knownIconsChanged = true;
    base::AtNextIdle([] { State().StoreKnownIcons(); });
  }
}

ResolvedIconTable& KnownIcons() {
  auto& state = State();
  if (!state.knownIcons) {
    state.knownIcons =
        std::make_unique<ResolvedIconTable>(LoadResolvedIcons(IconEnvironmentStamp()));
  }
  return *state.knownIcons;
}

// The answer kept for a URL that no application takes: it shows no icon.
constexpr const char kNoIcon[] = "-";

// The answer of an earlier run for path while stamp is what it was then; nullopt when there is
// none or its image file is gone.
std::optional<IconImage> KnownImage(const std::string& path, int size, const std::string& stamp) {
  const std::optional<std::string> file = KnownIcons().Find(path, size, stamp);
  if (!file) {
    return std::nullopt;
  }
  if (file->empty()) {
    return DrawnGenericIcon(size);
  }
  if (*file == kNoIcon) {
    return nullptr;
  }
  if (auto image = Image(*file, size)) {
    return image;
  }
  return std::nullopt;
}

void KeepAnswer(const std::string& path, int size, const std::string& stamp,
                const std::string& file) {
  KnownIcons().Put(path, size, {stamp, file});
  KeepResolvedIconsLater();
}

// The icon of the application a URL scheme opens with, found as the start finds it; nullopt
// when no application takes the scheme.
std::optional<IconChoice> ChooseIconOfScheme(const std::string& scheme) {
  const std::optional<DefaultApp> app = DefaultAppForUriScheme(scheme);
  if (!app) {
    return std::nullopt;
  }
  const std::optional<DesktopEntry> entry =
      app->desktopFile.empty() ? std::nullopt : ReadDesktopEntry(app->desktopFile);
  IconChoice choice;
  AddIconValue(entry ? entry->icon : std::string(), "application-x-executable", &choice);
  return choice;
}

IconImage ImageFor(const std::string& path, int size);

// A file: URL shows its file's icon; any other URL its scheme's application's, kept as the
// answers for files are, so that a start whose URLs are all known does not load GIO.
IconImage ImageForUrl(const std::string& url, const std::string& scheme, int size) {
  if (IsFileScheme(scheme)) {
    const std::optional<std::string> local = LocalPathOfFileUri(url);
    return local ? ImageFor(*local, size) : nullptr;  // an absolute path: no URL again
  }
  const std::string stamp = UrlStampForIcon();
  if (std::optional<IconImage> known = KnownImage(url, size, stamp)) {
    return *known;
  }
  const std::optional<IconChoice> choice = ChooseIconOfScheme(scheme);
  Resolution found;
  if (choice) {
    found = Resolve(*choice, size);
  }
  if (DefaultAppsKnown()) {
    KeepAnswer(url, size, stamp, choice ? found.file : kNoIcon);
  }
  return found.image;
}

// The answer of an earlier run while the file and the desktop are as they were then, so that a
// start whose files are all known reads no theme index and no application folder. A name that
// is no file but reads as a URL is one, as the start takes it (the device's SHGetFileInfo
// answers nothing for a URL; here it shows its application, as this desktop's launchers do).
IconImage ImageFor(const std::string& path, int size) {
  struct stat info {};
  if (path.empty()) {
    return nullptr;
  }
  if (stat(path.c_str(), &info) != 0) {
    const std::string scheme = UriScheme(path);
    return scheme.empty() ? nullptr : ImageForUrl(path, scheme, size);
  }
  const std::string stamp = EntryStampForIcon(info);
  if (std::optional<IconImage> known = KnownImage(path, size, stamp)) {
    return *known;
  }
  bool keepable = true;
  const IconChoice choice = ChooseIconOf(path, info, &keepable);
  const Resolution found = Resolve(choice, size);
  if (keepable) {
    KeepAnswer(path, size, stamp, found.file);
  }
  return found.image;
}

}  // namespace

}  // namespace tapcel::shell

DWORD_PTR SHGetFileInfo(LPCWSTR path, DWORD /*fileAttributes*/, SHFILEINFO* psfi, UINT size,
                        UINT flags) {
  if (psfi == nullptr || size < sizeof(SHFILEINFO) || path == nullptr) {
    return 0;
  }
  psfi->hIcon = nullptr;
  psfi->iIcon = 0;
  if ((flags & SHGFI_ICON) == 0) {
    return 0;  // the layer answers icon requests only
  }
  const int large = GetSystemMetrics(SM_CXICON);
  const int side = (flags & SHGFI_SMALLICON) != 0 ? large / 2 : large;
  // On a high-resolution screen the image is made at the screen's resolution, and the icon
  // keeps its size in device pixels.
  const int scale = tapcel::user::ScreenPixelScale();
  const auto image = tapcel::shell::ImageFor(tapcel::shell::ToUtf8(path), side * scale);
  if (!image) {
    return 0;
  }
  psfi->hIcon = tapcel::gdi::CreateIconSharing(image, side, side);
  return psfi->hIcon != nullptr ? 1 : 0;
}
