// gsgetfile: the open-file request answered by the desktop's own file chooser (GTK 3's native
// chooser, which hands the request to the desktop portal where GTK uses one). The library's one
// export; everything else in it is hidden.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "gsgetfile/chooser_setup.h"
#include "gsgetfile/owner_window.h"
#include "gsgetfile/record_rules.h"

namespace tapcel::gsgetfile {
namespace {

constexpr const char* kFileNotFound =
    "ファイルが見つかりません。\nファイル名を確かめて、もう一度選んでください。";

// The chooser speaks the user's language, which GTK takes from the locale; the calling program
// keeps its own locale, so the user's is set for the call only and the caller's put back.
class UserLocaleForCall {
 public:
  UserLocaleForCall() : saved_(std::setlocale(LC_ALL, nullptr)) {
    if (std::setlocale(LC_ALL, "") == nullptr) {
      std::setlocale(LC_ALL, "C.UTF-8");
    }
  }
  ~UserLocaleForCall() { std::setlocale(LC_ALL, saved_.c_str()); }
  UserLocaleForCall(const UserLocaleForCall&) = delete;
  UserLocaleForCall& operator=(const UserLocaleForCall&) = delete;

 private:
  std::string saved_;
};

bool HasDisplayName() {
  const char* name = std::getenv("DISPLAY");
  return name != nullptr && name[0] != '\0';
}

bool OpenDisplay() {
  // The calling program draws on X; the chooser goes to the same server, never to another
  // display system the session may offer.
  gdk_set_allowed_backends("x11");
  return gtk_init_check(nullptr, nullptr) && GDK_IS_X11_DISPLAY(gdk_display_get_default());
}

// The chooser has no GTK window to be transient for, only the caller's X window; so while the
// call lasts, each GTK top-level is made transient for that window when it is about to be
// mapped. The portal's dialog is another program's window and is not told its owner.
class TransientForOwner {
 public:
  explicit TransientForOwner(GdkWindow* owner)
      : owner_(owner), mapSignal_(g_signal_lookup("map", GTK_TYPE_WIDGET)) {
    if (owner_ != nullptr) {
      hook_ = g_signal_add_emission_hook(mapSignal_, 0, MakeTransient, owner_, nullptr);
    }
  }
  ~TransientForOwner() {
    if (hook_ != 0) {
      g_signal_remove_emission_hook(mapSignal_, hook_);
    }
    if (owner_ != nullptr) {
      g_object_unref(owner_);
    }
  }
  TransientForOwner(const TransientForOwner&) = delete;
  TransientForOwner& operator=(const TransientForOwner&) = delete;

 private:
  static gboolean MakeTransient(GSignalInvocationHint*, guint, const GValue* values,
                                gpointer owner) {
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    GdkWindow* window = gtk_widget_get_window(widget);
    if (GTK_IS_WINDOW(widget) && gtk_widget_is_toplevel(widget) && window != nullptr) {
      gdk_window_set_transient_for(window, static_cast<GdkWindow*>(owner));
    }
    return TRUE;  // stays for every map until the call ends
  }

  GdkWindow* owner_;
  guint mapSignal_;
  gulong hook_ = 0;
};

GdkWindow* ForeignOwner(GdkDisplay* display, HWND hwndOwner) {
  if (hwndOwner == nullptr) {
    return nullptr;
  }
  gdk_x11_display_error_trap_push(display);
  Window owner = FindActiveWindowOfThisProcess(gdk_x11_display_get_xdisplay(display));
  GdkWindow* foreign =
      owner == None ? nullptr : gdk_x11_window_foreign_new_for_display(display, owner);
  gdk_x11_display_error_trap_pop_ignored(display);
  return foreign;
}

bool IsExistingFile(const std::string& name) {
  return g_file_test(name.c_str(), G_FILE_TEST_EXISTS) &&
         !g_file_test(name.c_str(), G_FILE_TEST_IS_DIR);
}

void ShowFileNotFound(const std::string& name, const std::string& title) {
  gchar* shown = g_filename_display_name(name.c_str());
  GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                          GTK_BUTTONS_OK, "%s\n%s", shown, kFileNotFound);
  g_free(shown);
  gtk_window_set_title(GTK_WINDOW(box), title.c_str());
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
}

// The file the user settled on, in the system's encoding; nullopt for a cancel. A typed name
// that does not exist, where the record asks for an existing file, is refused with a message
// and the chooser comes back, as the device's dialog stays open.
std::optional<std::string> ChooseFile(GtkFileChooserNative* native, const OPENFILENAMEW& record,
                                      const std::string& title) {
  for (;;) {
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(native)) != GTK_RESPONSE_ACCEPT) {
      return std::nullopt;
    }
    gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(native));
    if (name == nullptr) {
      return std::nullopt;  // not a local file
    }
    std::string chosen(name);
    g_free(name);
    if ((record.Flags & OFN_FILEMUSTEXIST) == 0 || IsExistingFile(chosen)) {
      return chosen;
    }
    ShowFileNotFound(chosen, title);
  }
}

bool StoreChoice(const std::string& name, OPENFILENAMEW& record) {
  std::optional<std::u16string> path = Utf16FromFileName(name.c_str());
  return path && StoreChosenPath(record, *path);
}

// The chooser's window is gone from the screen before the caller draws again.
void FinishWithDisplay(GdkDisplay* display) {
  while (gtk_events_pending()) {
    gtk_main_iteration_do(FALSE);
  }
  gdk_display_sync(display);
}

}  // namespace
}  // namespace tapcel::gsgetfile

// Called as GetOpenFileNameW is: 1 with the chosen path in lpstrFile, 0 for nothing chosen
// (cancelled, no display to show the chooser on, an unusable record, or a path that does not fit
// nMaxFile). The caller's windows are not disabled as the device's modal dialog disables its
// owner: the call holds the caller's only thread, and what the user does to those windows in the
// meantime waits in their queue.
extern "C" __attribute__((visibility("default"))) int gsGetOpenFileName(OPENFILENAMEW* record) {
  using namespace tapcel::gsgetfile;
  if (!IsUsableRecord(record) || !HasDisplayName()) {
    return 0;
  }
  UserLocaleForCall locale;
  if (!OpenDisplay()) {
    return 0;
  }
  GdkDisplay* display = gdk_display_get_default();
  bool stored = false;
  {
    TransientForOwner transient(ForeignOwner(display, record->hwndOwner));
    std::string title = TitleOf(*record);
    GtkFileChooserNative* native = NewChooser(*record, title);
    std::optional<std::string> chosen = ChooseFile(native, *record, title);
    g_object_unref(native);
    stored = chosen && StoreChoice(*chosen, *record);
  }
  FinishWithDisplay(display);
  return stored ? 1 : 0;
}
