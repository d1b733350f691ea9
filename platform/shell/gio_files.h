// GIO reads the MIME database, mimeapps.list and the applications' desktop entries itself,
// opening each with a plain blocking open: one of them that is a FIFO would hold the program
// for ever, and a device would never end. GIO cannot be told to skip a file, so before the
// shell asks it, these look at what it would read, and GIO is not asked while one is a FIFO or
// a device (see content_type.h for what the shell answers then).
#pragma once

#include <string>
#include <vector>

namespace tapcel::shell {

// False when a file that GIO reads to type a file (the MIME database's files in each data
// folder) is something other than a regular file, a folder or missing.
bool TypeFilesAreSafe(const std::vector<std::string>& dataFolders);

// False when a file that GIO reads to find an application is: mimeapps.list (and the desktop's
// own <desktop>-mimeapps.list) in each configuration folder and applications folder, the
// applications folders' defaults.list and mimeinfo.cache, and every desktop entry under them.
bool AppFilesAreSafe(const std::vector<std::string>& configFolders,
                     const std::vector<std::string>& dataFolders, const std::string& desktops);

// The files GIO reads to choose a default application, present or not: the mimeapps.list files
// named above, then each applications folder's own mimeapps.list files, defaults.list and
// mimeinfo.cache.
std::vector<std::string> DefaultAppFiles(const std::vector<std::string>& configFolders,
                                         const std::vector<std::string>& dataFolders,
                                         const std::string& desktops);

}  // namespace tapcel::shell
