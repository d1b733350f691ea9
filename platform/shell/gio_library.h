// GIO (with GObject and GLib under it), opened with dlopen the first time a content type or a
// default application is asked for: linking it would load a dozen libraries at every start, and
// a list of programs alone never needs it.
#pragma once

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace tapcel::shell {

// The entry points the shell uses; each is set when Gio() returns the library.
struct GioLibrary {
  decltype(&g_free) free = nullptr;
  decltype(&g_object_unref) objectUnref = nullptr;
  decltype(&g_type_check_instance_is_a) instanceIsA = nullptr;
  decltype(&g_content_type_guess) contentTypeGuess = nullptr;
  decltype(&g_content_type_get_icon) contentTypeGetIcon = nullptr;
  decltype(&g_content_type_get_generic_icon_name) contentTypeGetGenericIconName = nullptr;
  decltype(&g_content_type_is_a) contentTypeIsA = nullptr;
  decltype(&g_themed_icon_get_type) themedIconGetType = nullptr;
  decltype(&g_themed_icon_get_names) themedIconGetNames = nullptr;
  decltype(&g_app_info_get_default_for_type) appInfoGetDefaultForType = nullptr;
  decltype(&g_app_info_get_default_for_uri_scheme) appInfoGetDefaultForUriScheme = nullptr;
  decltype(&g_app_info_get_commandline) appInfoGetCommandline = nullptr;
  decltype(&g_app_info_get_name) appInfoGetName = nullptr;
  decltype(&g_desktop_app_info_get_type) desktopAppInfoGetType = nullptr;
  decltype(&g_desktop_app_info_get_filename) desktopAppInfoGetFilename = nullptr;

  // Whether an object is of a GType (the G_IS_... checks without the link-time references).
  bool Is(gpointer object, GType type) const;
};

// The library, loaded at the first call; null when it cannot be opened or lacks an entry
// point: callers then answer as for a file of unknown type.
const GioLibrary* Gio();

}  // namespace tapcel::shell
