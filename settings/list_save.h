// Saving the list: the bytes of tapcel.ini for the entries shown, and putting them in place so
// that the file is always whole, the old one or the new one.
#pragma once

#include <string>
#include <vector>

#include "programlist/program_entry.h"
#include "programlist/program_list.h"

// The file's bytes: each entry's four lines in the order given, then the unread rest of a
// limited read as it was read. Empty when the bytes could not be made (error then tells why).
std::string SavedListBytes(const std::vector<const ProgramEntry*>& entries, const ReadStop& rest,
                           int* error);

struct SaveResult {
  bool saved = false;
  int error = 0;  // errno of the step that failed
};

// Puts bytes in place of the file at path. They go to a new file in the same folder, flushed
// to disk with the old file's permissions, which then takes the old one's name; a folder that
// may not be written but a file that may is rewritten in place. A symbolic link at path stays,
// and the file it leads to is replaced. Nothing is left behind on failure.
SaveResult ReplaceListFile(const std::string& path, const std::string& bytes);

// Makes the folders missing above path, private to the user (the user's own list lives in
// ~/.config/tapcel, which may not exist yet); 0, or the errno of the step that failed.
int MakeFoldersFor(const std::string& path);

// The message that tells a failed save: the file and the reason, in Japanese.
std::u16string SaveFailureText(const std::u16string& path, int error);
