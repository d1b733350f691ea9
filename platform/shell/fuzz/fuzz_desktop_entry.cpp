// Feeds arbitrary bytes to the desktop entry reader, as text and as a file, and expands the
// entry's Exec line as the shell would for a document: the file and the text read the same,
// and an expansion names a program.
#include "platform/base/fuzz/fuzz_support.h"
#include "platform/shell/desktop_entry.h"

namespace {

using tapcel::fuzz::Check;
using tapcel::shell::DesktopEntry;

bool Same(const DesktopEntry& a, const DesktopEntry& b) {
  return a.type == b.type && a.name == b.name && a.icon == b.icon && a.exec == b.exec &&
         a.tryExec == b.tryExec && a.url == b.url && a.path == b.path && a.terminal == b.terminal &&
         a.hidden == b.hidden;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tapcel::fuzz::MemoryFile file;
  static const char* const kLanguages[] = {"C", "ja_JP.UTF-8", "sr_RS@latin", "de", ""};
  if (size == 0) {
    return 0;
  }
  // The first byte chooses the language the translated keys are looked up in.
  const char* language = kLanguages[data[0] % std::size(kLanguages)];
  const std::string_view text = tapcel::fuzz::AsText(data + 1, size - 1);
  const std::optional<DesktopEntry> entry = tapcel::shell::ParseDesktopEntry(text, language);

  file.Fill(text);
  const std::optional<DesktopEntry> read = tapcel::shell::ReadDesktopEntry(file.path());
  const std::optional<DesktopEntry> again =
      tapcel::shell::ParseDesktopEntry(text, tapcel::shell::MessagesLanguage());
  Check(read.has_value() == again.has_value() && (!read || Same(*read, *again)));
  Check(read.has_value() == entry.has_value());
  if (!entry) {
    return 0;
  }
  const tapcel::shell::ExecContext context{{"/home/user/a b.txt", "/tmp/$(touch x)'.txt"},
                                           entry->icon,
                                           entry->name,
                                           "/usr/share/applications/fuzz.desktop",
                                           true};
  const auto argv = tapcel::shell::ExpandExecLine(entry->exec, context);
  if (argv) {
    Check(!argv->empty() && !argv->front().empty());
  }
  return 0;
}
