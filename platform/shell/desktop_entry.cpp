#include "platform/shell/desktop_entry.h"

#include <cstdlib>

#include "platform/shell/key_file.h"

namespace tapcel::shell {
namespace {

bool IsTrue(const std::string& value) {
  return value == "true" || value == "1";
}

// Name[ll_CC@mod] and its shorter forms, most specific first, then the plain Name.
std::string LocalizedValue(const KeyFileGroup& group, std::string_view key,
                           std::string_view language) {
  std::string lang(language.substr(0, language.find('.')));
  const std::size_t at = lang.find('@');
  std::string modifier = at == std::string::npos ? "" : lang.substr(at);
  std::string base = lang.substr(0, at);
  std::string shortLang = base.substr(0, base.find('_'));
  for (const std::string& variant : {base + modifier, base, shortLang + modifier, shortLang}) {
    if (variant.empty() || variant == "C" || variant == "POSIX") {
      continue;
    }
    if (const std::string* value = group.Find(std::string(key) + "[" + variant + "]")) {
      return UnescapeValue(*value);
    }
  }
  return UnescapeValue(group.Get(key));
}

// A local path as a file:// URI, every byte but the unreserved ones and '/' percent-encoded.
std::string FileUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    const bool plain = alnum || std::string_view("-._~/").find(c) != std::string_view::npos;
    uri += plain ? std::string(1, c) : std::string{'%', kHex[byte >> 4], kHex[byte & 15]};
  }
  return uri;
}

// What a file code stands for: the files, or for %u and %U the URIs of local files.
std::vector<std::string> FilesFor(char code, const ExecContext& context) {
  std::vector<std::string> files = context.files;
  if (context.filesAreLocal && (code == 'u' || code == 'U')) {
    for (std::string& file : files) {
      file = FileUri(file);
    }
  }
  return files;
}

// One word for a POSIX shell: single quotes, with ' written as '\''.
std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return out + "'";
}

// Replaces the one-file codes inside a word; list codes (%F, %U) and %i only stand alone. Inside
// quotes (which the Desktop Entry rules leave undefined) each value goes in shell-quoted, as GLib
// does, since such a word is most often a script for sh -c that must see a name as plain text.
std::string ExpandInsideWord(const ExecWord& word, const ExecContext& context) {
  std::string out;
  for (std::size_t i = 0; i < word.text.size(); ++i) {
    if (word.text[i] != '%' || i + 1 == word.text.size()) {
      out += word.text[i];
      continue;
    }
    const bool quoted = word.quoted[i];
    const auto put = [&](const std::string& value) { out += quoted ? ShellQuoted(value) : value; };
    const char code = word.text[++i];
    if (code == '%') {
      out += '%';
    } else if ((code == 'f' || code == 'u') && !context.files.empty()) {
      put(FilesFor(code, context).front());
    } else if (code == 'c') {
      put(context.name);
    } else if (code == 'k') {
      put(context.desktopFile);
    }
  }
  return out;
}

void ExpandWord(const ExecWord& exec, const ExecContext& context, std::vector<std::string>* argv) {
  const std::string& word = exec.text;
  const bool whole = word.size() == 2 && word[0] == '%' && !exec.quoted[0];
  if (whole && (word == "%F" || word == "%U")) {
    const std::vector<std::string> files = FilesFor(word[1], context);
    argv->insert(argv->end(), files.begin(), files.end());
  } else if (whole && (word == "%f" || word == "%u")) {
    if (!context.files.empty()) {
      argv->push_back(FilesFor(word[1], context).front());
    }
  } else if (whole && word == "%i") {
    if (!context.icon.empty()) {
      argv->push_back("--icon");
      argv->push_back(context.icon);
    }
  } else if (whole && word == "%k" && context.desktopFile.empty()) {
    // nothing: the entry was not read from a file
  } else if (whole && word[1] != '%' && word[1] != 'c' && word[1] != 'k') {
    // a deprecated or unknown code alone is dropped with its word
  } else {
    argv->push_back(ExpandInsideWord(exec, context));
  }
}

}  // namespace

std::optional<DesktopEntry> ParseDesktopEntry(std::string_view text, std::string_view language) {
  const std::vector<KeyFileGroup> groups = ParseKeyFile(text);
  const KeyFileGroup* group = FindGroup(groups, "Desktop Entry");
  if (group == nullptr) {
    return std::nullopt;
  }
  DesktopEntry entry;
  entry.type = group->Get("Type");
  entry.name = LocalizedValue(*group, "Name", language);
  entry.icon = LocalizedValue(*group, "Icon", language);
  entry.exec = UnescapeValue(group->Get("Exec"));
  entry.tryExec = UnescapeValue(group->Get("TryExec"));
  entry.url = UnescapeValue(group->Get("URL"));
  entry.path = UnescapeValue(group->Get("Path"));
  entry.terminal = IsTrue(group->Get("Terminal"));
  entry.hidden = IsTrue(group->Get("Hidden"));
  return entry;
}

std::optional<DesktopEntry> ReadDesktopEntry(const std::string& path) {
  std::string text;
  if (!ReadSmallFile(path, &text)) {
    return std::nullopt;
  }
  return ParseDesktopEntry(text, MessagesLanguage());
}

std::optional<std::vector<ExecWord>> SplitExecLine(std::string_view exec) {
  std::vector<ExecWord> words;
  ExecWord word;
  bool inWord = false;
  bool quoted = false;
  const auto add = [&](char c) {
    word.text += c;
    word.quoted.push_back(quoted);
  };
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < exec.size() &&
                 std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
        add(exec[++i]);
      } else {
        add(c);
      }
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) {
        words.push_back(std::move(word));
        word = {};
        inWord = false;
      }
    } else {
      inWord = true;
      if (c == '"') {
        quoted = true;
      } else if (c == '\\' && i + 1 < exec.size()) {
        add(exec[++i]);
      } else {
        add(c);
      }
    }
  }
  if (quoted) {
    return std::nullopt;
  }
  if (inWord) {
    words.push_back(std::move(word));
  }
  if (words.empty()) {
    return std::nullopt;
  }
  return words;
}

std::optional<std::vector<std::string>> ExpandExecLine(std::string_view exec,
                                                       const ExecContext& context) {
  const auto words = SplitExecLine(exec);
  if (!words) {
    return std::nullopt;
  }
  std::vector<std::string> argv;
  for (const ExecWord& word : *words) {
    ExpandWord(word, context, &argv);
  }
  if (argv.empty() || argv.front().empty()) {
    return std::nullopt;
  }
  return argv;
}

std::string MessagesLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') {
      return value;
    }
  }
  return "C";
}

}  // namespace tapcel::shell
