/*
 * Answers what type a file has, which icons suit it and which application opens it, by calling GIO
 * through a GioLibrary table. Lookups that need GIO first pass one of two gates, GioForTypes or
 * the stricter GioForApps, and give a fixed or empty answer when the gate returns null. The gates
 * keep their verdicts in the shared State(), so the files GIO would read are checked once while a
 * verdict stands. Strings and objects that GIO hands over are copied into standard strings and
 * then released here.
 */
#include "platform/shell/content_type.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "platform/base/bounded_file.h"
#include "platform/shell/gio_files.h"
#include "platform/shell/gio_library.h"
#include "platform/shell/shell_state.h"
#include "platform/shell/xdg_dirs.h"

namespace tapcel::shell {
namespace {

// Enough of the file for the MIME database's magic rules on ordinary documents.
constexpr std::size_t kSniffBytes = 512;
// Without GIO every file is of this type: it gets the generic icon and no default program.
constexpr const char* kUnknownType = "application/octet-stream";

// Takes over text: it is copied before it is freed, so the caller must not use or free it
// afterwards. Null becomes an empty string.
std::string TakeString(const GioLibrary& gio, gchar* text) {
  std::string result = text != nullptr ? text : "";
  gio.free(text);
  return result;
}

// Consumes the caller's reference to app. The file name, command line and name still belong to
// app, so all three are copied before the unref.
std::optional<DefaultApp> Describe(const GioLibrary& gio, GAppInfo* app) {
  if (app == nullptr) {
    return std::nullopt;
  }
  DefaultApp result;
  if (gio.Is(app, gio.desktopAppInfoGetType())) {
    const char* file = gio.desktopAppInfoGetFilename(reinterpret_cast<GDesktopAppInfo*>(app));
    result.desktopFile = file != nullptr ? file : "";
  }
  const char* line = gio.appInfoGetCommandline(app);
  result.commandLine = line != nullptr ? line : "";
  const char* name = gio.appInfoGetName(app);
  result.name = name != nullptr ? name : "";
  gio.objectUnref(app);
  // A name alone gives nothing to start, so it counts as no application.
  if (result.desktopFile.empty() && result.commandLine.empty()) {
    return std::nullopt;
  }
  return result;
}

// Keeps the first occurrence in place, so the order of preference survives a repeated name.
void AppendUnique(std::vector<std::string>* names, std::string name) {
  if (name.empty()) {
    return;
  }
  for (const std::string& existing : *names) {
    if (existing == name) {
      return;
    }
  }
  names->push_back(std::move(name));
}

// GIO for typing files, unless a file it would read for that is a FIFO or a device.
const GioLibrary* GioForTypes() {
  auto& state = State();
  // An unset verdict means not checked yet; a stored false is kept just as a true is.
  if (!state.typeFilesSafe) {
    state.typeFilesSafe = TypeFilesAreSafe(DataSearchPath());
  }
  return *state.typeFilesSafe ? Gio() : nullptr;
}

std::string CurrentDesktops() {
  const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
  return desktops != nullptr ? desktops : "";
}

// GIO for finding applications, which types files too, unless a file it would read is one.
const GioLibrary* GioForApps() {
  auto& state = State();
  if (!state.appFilesSafe) {
    state.appFilesSafe = AppFilesAreSafe(ConfigSearchPath(), DataSearchPath(), CurrentDesktops());
  }
  return *state.appFilesSafe ? GioForTypes() : nullptr;
}

}  // namespace

bool ContentTypesKnown() {
  return GioForTypes() != nullptr;
}

std::string ContentTypeOf(const std::string& path, bool isDirectory) {
  if (isDirectory) {
    return "inode/directory";
  }
  const GioLibrary* gio = GioForTypes();
  if (gio == nullptr) {
    return kUnknownType;
  }
  gboolean uncertain = FALSE;
  // The first guess has only the name to go on, and the file is opened only if GIO reports doubt.
  std::string type = TakeString(*gio, gio->contentTypeGuess(path.c_str(), nullptr, 0, &uncertain));
  if (!uncertain) {
    return type;
  }
  // Only a regular file is looked into: a FIFO or a device is typed by its name alone.
  guchar head[kSniffBytes];
  gsize length = 0;
  // SIZE_MAX sets no size limit, as at most kSniffBytes are read anyway. If the open or the read
  // fails, length stays 0 and the second guess again rests on the name.
  if (const base::BoundedFile file = base::BoundedFile::Open(path, SIZE_MAX)) {
    const ssize_t got = pread(file.fd(), head, sizeof head, 0);
    length = got > 0 ? static_cast<gsize>(got) : 0;
  }
  return TakeString(*gio, gio->contentTypeGuess(path.c_str(), head, length, nullptr));
}

std::vector<std::string> IconNamesForContentType(const std::string& contentType) {
  std::vector<std::string> names;
  const GioLibrary* gio = GioForTypes();
  if (gio == nullptr) {
    return names;
  }
  GIcon* icon = gio->contentTypeGetIcon(contentType.c_str());
  if (gio->Is(icon, gio->themedIconGetType())) {
    // The array belongs to icon, so its names are copied into the list before the unref below.
    const gchar* const* themed = gio->themedIconGetNames(reinterpret_cast<GThemedIcon*>(icon));
    for (int i = 0; themed != nullptr && themed[i] != nullptr; ++i) {
      AppendUnique(&names, themed[i]);
    }
  }
  if (icon != nullptr) {
    gio->objectUnref(icon);
  }
  // Added last, as the least specific choice, and skipped if the theme names already hold it.
  AppendUnique(&names, TakeString(*gio, gio->contentTypeGetGenericIconName(contentType.c_str())));
  return names;
}

std::string GenericIconOfKind(const std::string& contentType) {
  const GioLibrary* gio = GioForTypes();
  // The prefix test works without GIO: "text/html" is text either way, while a type outside text/
  // counts as text only when GIO says it descends from text/plain.
  const bool text = contentType.rfind("text/", 0) == 0 ||
                    (gio != nullptr && gio->contentTypeIsA(contentType.c_str(), "text/plain"));
  return text ? "text-x-generic" : "application-x-generic";
}

std::optional<DefaultApp> DefaultAppForType(const std::string& contentType) {
  const GioLibrary* gio = GioForApps();
  if (gio == nullptr) {
    return std::nullopt;
  }
  // FALSE also accepts applications that take only local paths, not URIs.
  return Describe(*gio, gio->appInfoGetDefaultForType(contentType.c_str(), FALSE));
}

std::optional<DefaultApp> DefaultAppForUriScheme(const std::string& scheme) {
  const GioLibrary* gio = GioForApps();
  if (gio == nullptr) {
    return std::nullopt;
  }
  return Describe(*gio, gio->appInfoGetDefaultForUriScheme(scheme.c_str()));
}

bool DefaultAppsKnown() {
  return GioForApps() != nullptr;
}

std::vector<std::string> DefaultAppFilesHere() {
  // The same inputs that GioForApps checks, but listed without passing its gate.
  return DefaultAppFiles(ConfigSearchPath(), DataSearchPath(), CurrentDesktops());
}

}  // namespace tapcel::shell
