// What the desktop knows about a file's kind, through GIO and the shared MIME database: its
// content type, the icon names of that type, and the default application for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tapcel::shell {

// Without GIO, or while a file GIO would read is a FIFO or a device (gio_files.h), every file
// is of one unknown type with the generic icon, and no type has a default application.
// Whether types are known now: an answer given without them is not one to keep.
bool ContentTypesKnown();

// The content type of an existing file: "inode/directory" for a folder, otherwise guessed from
// the name and, when the name leaves doubt, from the first bytes of the file.
std::string ContentTypeOf(const std::string& path, bool isDirectory);

// The icon names of the type as the MIME database gives them, most specific first.
std::vector<std::string> IconNamesForContentType(const std::string& contentType);
// The generic icon of the type's kind: text-x-generic for text, else application-x-generic.
std::string GenericIconOfKind(const std::string& contentType);

// The application the desktop opens a content type or a URL scheme with (mimeapps.list in the
// XDG folders decides). Its desktop file when it has one, otherwise its command line.
struct DefaultApp {
  std::string desktopFile;
  std::string commandLine;
  std::string name;
};
std::optional<DefaultApp> DefaultAppForType(const std::string& contentType);
std::optional<DefaultApp> DefaultAppForUriScheme(const std::string& scheme);
// Whether default applications can be asked for now: an answer of none given without them is
// not one to keep.
bool DefaultAppsKnown();
// The files that choose default applications on this desktop (gio_files.h), for stamping an
// answer that depends on them.
std::vector<std::string> DefaultAppFilesHere();

}  // namespace tapcel::shell
