/*
 * Turns an open-file record into a GTK native chooser that is configured but not yet shown.
 * NewChooser creates the dialog, then hands it to AddFilters and SetInitialFolder, which read the
 * record through the shared text and filter helpers. The title is passed in separately, so a
 * caller can obtain it from TitleOf first.
 */
#include "gsgetfile/chooser_setup.h"

#include "gsgetfile/filter_list.h"
#include "gsgetfile/record_rules.h"

namespace tapcel::gsgetfile {
namespace {

// The device's own open dialog's texts, so both pickers speak alike.
constexpr const char* kDefaultTitle = "開く";
constexpr const char* kAcceptLabel = "開く";
constexpr const char* kCancelLabel = "キャンセル";

void AddFilters(GtkFileChooser* chooser, const OPENFILENAMEW& record) {
  std::vector<FilterPair> pairs = ReadFilterPairs(record.lpstrFilter);
  // nFilterIndex counts from 1: with three pairs, 2 gives position 1, while 0 or 4 gives position
  // 0. With no pairs the loop adds nothing.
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
  // GLib's file name encoding may differ from UTF-8, so the folder is converted first; a failed
  // conversion gives null, which falls back to home and which g_free accepts.
  gchar* name = g_filename_from_utf8(folder->c_str(), -1, nullptr, nullptr, nullptr);
  if (name == nullptr || !gtk_file_chooser_set_current_folder(chooser, name)) {
    gtk_file_chooser_set_current_folder(chooser, g_get_home_dir());
  }
  g_free(name);
}

}  // namespace

std::string TitleOf(const OPENFILENAMEW& record) {
  return Utf8FromRecordText(record.lpstrTitle).value_or(kDefaultTitle);
}

// The caller owns the returned reference and releases it with g_object_unref, since a native
// dialog is not a widget.
GtkFileChooserNative* NewChooser(const OPENFILENAMEW& record, const std::string& title) {
  GtkFileChooserNative* native = gtk_file_chooser_native_new(
      title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, kAcceptLabel, kCancelLabel);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
  // The caller reads one path, whatever OFN_ALLOWMULTISELECT asks for.
  gtk_file_chooser_set_select_multiple(chooser, FALSE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  AddFilters(chooser, record);
  SetInitialFolder(chooser, record);
  return native;
}

}  // namespace tapcel::gsgetfile
