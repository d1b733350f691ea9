#include "platform/shell/content_type.h"

#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

namespace tapcel::shell {
namespace {

// Enough of the file for the MIME database's magic rules on ordinary documents.
constexpr std::size_t kSniffBytes = 512;

std::string TakeString(gchar* text) {
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

std::optional<DefaultApp> Describe(GAppInfo* app) {
  if (app == nullptr) {
    return std::nullopt;
  }
  DefaultApp result;
  if (G_IS_DESKTOP_APP_INFO(app)) {
    const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(app));
    result.desktopFile = file != nullptr ? file : "";
  }
  const char* line = g_app_info_get_commandline(app);
  result.commandLine = line != nullptr ? line : "";
  const char* name = g_app_info_get_name(app);
  result.name = name != nullptr ? name : "";
  g_object_unref(app);
  if (result.desktopFile.empty() && result.commandLine.empty()) {
    return std::nullopt;
  }
  return result;
}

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

}  // namespace

std::string ContentTypeOf(const std::string& path, bool isDirectory) {
  if (isDirectory) {
    return "inode/directory";
  }
  gboolean uncertain = FALSE;
  std::string type = TakeString(g_content_type_guess(path.c_str(), nullptr, 0, &uncertain));
  if (!uncertain) {
    return type;
  }
  guchar head[kSniffBytes];
  gsize length = 0;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    const ssize_t got = read(fd, head, sizeof head);
    length = got > 0 ? static_cast<gsize>(got) : 0;
    close(fd);
  }
  return TakeString(g_content_type_guess(path.c_str(), head, length, nullptr));
}

std::vector<std::string> IconNamesForContentType(const std::string& contentType) {
  std::vector<std::string> names;
  GIcon* icon = g_content_type_get_icon(contentType.c_str());
  if (icon != nullptr && G_IS_THEMED_ICON(icon)) {
    const gchar* const* themed = g_themed_icon_get_names(G_THEMED_ICON(icon));
    for (int i = 0; themed != nullptr && themed[i] != nullptr; ++i) {
      AppendUnique(&names, themed[i]);
    }
  }
  if (icon != nullptr) {
    g_object_unref(icon);
  }
  AppendUnique(&names, TakeString(g_content_type_get_generic_icon_name(contentType.c_str())));
  return names;
}

std::string GenericIconOfKind(const std::string& contentType) {
  const bool text =
      contentType.rfind("text/", 0) == 0 || g_content_type_is_a(contentType.c_str(), "text/plain");
  return text ? "text-x-generic" : "application-x-generic";
}

std::optional<DefaultApp> DefaultAppForType(const std::string& contentType) {
  return Describe(g_app_info_get_default_for_type(contentType.c_str(), FALSE));
}

std::optional<DefaultApp> DefaultAppForUriScheme(const std::string& scheme) {
  return Describe(g_app_info_get_default_for_uri_scheme(scheme.c_str()));
}

}  // namespace tapcel::shell
