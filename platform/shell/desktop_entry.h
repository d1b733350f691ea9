// Desktop entries (.desktop files): the few keys the shell uses, and the Exec line turned into
// the program's argument vector by the Desktop Entry rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tapcel::shell {

struct DesktopEntry {
  std::string type;     // "Application", "Link", "Directory"
  std::string name;     // Name in the user's language when the file has it
  std::string icon;     // an icon name or an absolute path
  std::string exec;     // unescaped, still quoted and with its field codes
  std::string tryExec;  // unescaped
  std::string url;      // Type=Link
  std::string path;     // Path: the working directory of the program
  bool terminal = false;
  bool hidden = false;  // Hidden=true: the entry counts as deleted
};

// The [Desktop Entry] group of the text; nullopt when the text has none. language is the
// LC_MESSAGES-style value ("ja_JP.UTF-8") used to pick a translated Name.
std::optional<DesktopEntry> ParseDesktopEntry(std::string_view text, std::string_view language);
std::optional<DesktopEntry> ReadDesktopEntry(const std::string& path);

struct ExecWord {
  std::string text;
  std::vector<bool> quoted;  // for each character: whether it stood inside double quotes
};
// The Exec value split into words: blanks separate, double quotes group, and inside them \",
// \`, \$ and \\ stand for the character; outside quotes a backslash takes the next character.
// nullopt for an unclosed quote or an empty line.
std::optional<std::vector<ExecWord>> SplitExecLine(std::string_view exec);

struct ExecContext {
  std::vector<std::string> files;  // what %f %F %u %U stand for
  std::string icon;                // %i gives "--icon" and this, when set
  std::string name;                // %c
  std::string desktopFile;         // %k
  bool filesAreLocal = false;      // absolute paths, which %u and %U give as file:// URIs
};

// The argument vector of the entry's program: the words with their field codes expanded
// (%f and %u take the first file, %F and %U all of them as separate words, %% a percent sign,
// deprecated and unknown codes are dropped; inside double quotes a one-file code's value goes
// in as one shell-quoted word). nullopt when the line cannot be split or leaves no program.
std::optional<std::vector<std::string>> ExpandExecLine(std::string_view exec,
                                                       const ExecContext& context);

// The language the shell uses for translated names: LC_ALL, LC_MESSAGES or LANG.
std::string MessagesLanguage();

}  // namespace tapcel::shell
