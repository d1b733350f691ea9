// The desktop's chooser made ready for one request: its title, filters, first folder and
// choice rules from the caller's record. Needs GTK initialised on a display.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/commdlg/commdlg.h"

namespace tapcel::gsgetfile {

// The record's title, or the device's own caption when it has none (or one that is not valid
// UTF-16).
std::string TitleOf(const OPENFILENAMEW& record);

// A modal open-file chooser for one file. Every filter pair of the record is offered, the
// nFilterIndex one shown first; it starts in lpstrInitialDir, or in the home folder when that is
// empty or cannot be entered.
GtkFileChooserNative* NewChooser(const OPENFILENAMEW& record, const std::string& title);

}  // namespace tapcel::gsgetfile
