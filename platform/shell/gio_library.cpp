#include "platform/shell/gio_library.h"

#include <dlfcn.h>

namespace tapcel::shell {
namespace {

struct LoadedGio {
  GioLibrary library;
  bool ok = false;

  LoadedGio() {
    void* gio = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (gio == nullptr) {
      return;
    }
    ok = true;
    GioLibrary& l = library;
    // GLib's and GObject's entry points are found through GIO's own dependencies.
    Bind(gio, "g_free", &l.free);
    Bind(gio, "g_object_unref", &l.objectUnref);
    Bind(gio, "g_type_check_instance_is_a", &l.instanceIsA);
    Bind(gio, "g_content_type_guess", &l.contentTypeGuess);
    Bind(gio, "g_content_type_get_icon", &l.contentTypeGetIcon);
    Bind(gio, "g_content_type_get_generic_icon_name", &l.contentTypeGetGenericIconName);
    Bind(gio, "g_content_type_is_a", &l.contentTypeIsA);
    Bind(gio, "g_themed_icon_get_type", &l.themedIconGetType);
    Bind(gio, "g_themed_icon_get_names", &l.themedIconGetNames);
    Bind(gio, "g_app_info_get_default_for_type", &l.appInfoGetDefaultForType);
    Bind(gio, "g_app_info_get_default_for_uri_scheme", &l.appInfoGetDefaultForUriScheme);
    Bind(gio, "g_app_info_get_commandline", &l.appInfoGetCommandline);
    Bind(gio, "g_app_info_get_name", &l.appInfoGetName);
    Bind(gio, "g_desktop_app_info_get_type", &l.desktopAppInfoGetType);
    Bind(gio, "g_desktop_app_info_get_filename", &l.desktopAppInfoGetFilename);
  }

  template <class F>
  void Bind(void* handle, const char* name, F* function) {
    *function = reinterpret_cast<F>(dlsym(handle, name));
    ok = ok && *function != nullptr;
  }
};

}  // namespace

bool GioLibrary::Is(gpointer object, GType type) const {
  return object != nullptr && instanceIsA(static_cast<GTypeInstance*>(object), type) != FALSE;
}

const GioLibrary* Gio() {
  // Process-wide on purpose: GIO stays loaded (unloading a library that registered GObject
  // types is not safe), and it holds no state of the layer's.
  static const LoadedGio loaded;
  return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace tapcel::shell
