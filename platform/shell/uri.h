// What in a file name makes it a URL: the scheme before its first colon, and the local path a
// file: URL stands for. Pure rules, shared by the start of a URL and its icon so that the two
// never disagree on what is a URL.
#pragma once

#include <optional>
#include <string>

namespace tapcel::shell {

// The scheme of "scheme:rest": a letter, then letters, digits, '+', '-' or '.' (RFC 3986), two
// characters at least so that a drive letter ("C:") is no scheme; empty when text is no URL.
std::string UriScheme(const std::string& text);

// Whether a scheme is "file", in any case.
bool IsFileScheme(const std::string& scheme);

// The local path of a file: URL ("file:///a%20b", "file://host/a", "file:/a"), its escapes
// decoded; nullopt when it has no absolute path, a fragment, a bad escape, or an escape that
// decodes to '/' or NUL, as GLib's g_filename_from_uri refuses them. The host is not checked:
// a launcher's list names files of this machine.
std::optional<std::string> LocalPathOfFileUri(const std::string& uri);

}  // namespace tapcel::shell
