// gsgetfile: the open-file request answered by the desktop's own file chooser (GTK 3's native
// chooser, which hands the request to the desktop portal where GTK uses one). The library's one
// export; everything else in it is hidden.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "gsgetfile/filter_list.h"
#include "gsgetfile/owner_window.h"
#include "gsgetfile/record_rules.h"

namespace tapcel::gsgetfile {
namespace {

// The device's own open dialog's texts, so both pickers speak alike.
constexpr const char* kDefaultTitle = "開く";
constexpr const char* kAcceptLabel = "開く";
constexpr const char* kCancelLabel = "キャンセル";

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

void AddFilters(GtkFileChooser* chooser, const OPENFILENAMEW& record) {
  std::vector<FilterPair> pairs = ReadFilterPairs(record.lpstrFilter);
  std::size_t shown = InitialFilterIndex(record.nFilterIndex, pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, pairs[i].name.c_str());
    for (const std::string& glob : pairs[i].patterns) {
      gtk_file_filter_add_pattern(filter, glob.c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
    if (i == shown) {
      gtk_file_chooser_set_filter(chooser, filter);
    }
  }
}

void SetInitialFolder(GtkFileChooser* chooser, const OPENFILENAMEW& record) {
  std::optional<std::string> folder = Utf8FromRecordText(record.lpstrInitialDir);
  if (!folder || folder->empty()) {
    gtk_file_chooser_set_current_folder(chooser, g_get_home_dir());
    return;
  }
  gchar* name = g_filename_from_utf8(folder->c_str(), -1, nullptr, nullptr, nullptr);
  if (name == nullptr || !gtk_file_chooser_set_current_folder(chooser, name)) {
    gtk_file_chooser_set_current_folder(chooser, g_get_home_dir());
  }
  g_free(name);
}

GtkFileChooserNative* NewChooser(const OPENFILENAMEW& record) {
  std::optional<std::string> title = Utf8FromRecordText(record.lpstrTitle);
  GtkFileChooserNative* native =
      gtk_file_chooser_native_new(title ? title->c_str() : kDefaultTitle, nullptr,
                                  GTK_FILE_CHOOSER_ACTION_OPEN, kAcceptLabel, kCancelLabel);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
  // The caller reads one path, whatever OFN_ALLOWMULTISELECT asks for.
  gtk_file_chooser_set_select_multiple(chooser, FALSE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  AddFilters(chooser, record);
  SetInitialFolder(chooser, record);
  return native;
}

// The chooser has no GTK window to be transient for, only the caller's X window; so each GTK
// top-level is made transient for that window when it is about to be mapped. The portal's
// dialog is another program's window and is not told its owner.
gboolean MakeTransientOnMap(GSignalInvocationHint*, guint, const GValue* values, gpointer owner) {
  auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
  GdkWindow* window = gtk_widget_get_window(widget);
  if (GTK_IS_WINDOW(widget) && gtk_widget_is_toplevel(widget) && window != nullptr) {
    gdk_window_set_transient_for(window, static_cast<GdkWindow*>(owner));
  }
  return TRUE;  // stays for every map until the call removes it
}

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

gint RunChooser(GtkFileChooserNative* native, GdkWindow* owner) {
  guint mapSignal = g_signal_lookup("map", GTK_TYPE_WIDGET);
  gulong hook = owner == nullptr
                    ? 0
                    : g_signal_add_emission_hook(mapSignal, 0, MakeTransientOnMap, owner, nullptr);
  gint response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(native));
  if (hook != 0) {
    g_signal_remove_emission_hook(mapSignal, hook);
  }
  return response;
}

bool StoreChoice(GtkFileChooserNative* native, OPENFILENAMEW& record) {
  gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(native));
  std::optional<std::u16string> path = Utf16FromFileName(name);
  g_free(name);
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
// nMaxFile).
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
  GdkWindow* owner = ForeignOwner(display, record->hwndOwner);
  GtkFileChooserNative* native = NewChooser(*record);
  bool chosen = RunChooser(native, owner) == GTK_RESPONSE_ACCEPT && StoreChoice(native, *record);
  g_object_unref(native);
  if (owner != nullptr) {
    g_object_unref(owner);
  }
  FinishWithDisplay(display);
  return chosen ? 1 : 0;
}
