// Expands Exec lines with a file name made of arbitrary bytes: a code standing alone gives the
// name as one whole argument, a code inside a word puts it in as it is, without expanding what
// it holds, and a code inside double quotes gives a shell word that a POSIX shell reads back as
// the name alone. The first line of the input is also expanded as an Exec line of its own.
#include "platform/base/fuzz/fuzz_support.h"
#include "platform/crt/utf.h"
#include "platform/shell/desktop_entry.h"
#include "platform/shell/shell.h"

namespace {

using tapcel::fuzz::Check;
using tapcel::shell::ExecContext;
using tapcel::shell::ExpandExecLine;
using Argv = std::vector<std::string>;

// The words a POSIX shell makes of a word without expansions: SplitParameters reads single
// quotes and backslashes as the shell does.
std::vector<std::u16string> ShellWords(const std::string& script) {
  std::vector<std::u16string> words;
  Check(tapcel::shell::SplitParameters(tapcel::crt::Utf16FromUtf8(script), &words));
  return words;
}

void CheckFileCodes(const std::string& name) {
  const ExecContext one{{name}, "icon", "App", "/apps/app.desktop", false};
  Check(ExpandExecLine("prog %f", one) == Argv{"prog", name});
  Check(ExpandExecLine("prog %U --", one) == Argv{"prog", name, "--"});
  Check(ExpandExecLine("prog --file=%f", one) == Argv{"prog", "--file=" + name});
  Check(ExpandExecLine("prog %f%%", one) == Argv{"prog", name + "%"});

  const auto quoted = ExpandExecLine("sh -c \"viewer %f\"", one);
  Check(quoted && quoted->size() == 3);
  const std::u16string wide = tapcel::crt::Utf16FromUtf8(name);
  Check(ShellWords((*quoted)[2]) == std::vector<std::u16string>{u"viewer", wide});

  const ExecContext named{{}, "", name, "", false};
  const auto title = ExpandExecLine("sh -c \"echo %c\"", named);
  Check(title && title->size() == 3);
  Check(ShellWords((*title)[2]) == std::vector<std::u16string>{u"echo", wide});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = tapcel::fuzz::AsText(data, size);
  const std::size_t lineEnd = input.find('\n');
  const std::string_view exec = input.substr(0, lineEnd);
  // A file name holds any byte but zero (a shell script cannot hold a zero byte either).
  std::string name(lineEnd == std::string_view::npos ? "" : input.substr(lineEnd + 1));
  std::erase(name, '\0');
  CheckFileCodes(name);

  const ExecContext context{{name, "/b"}, "icon", "App", "/apps/app.desktop", true};
  if (const auto argv = ExpandExecLine(exec, context)) {
    Check(!argv->empty() && !argv->front().empty());
    const auto words = tapcel::shell::SplitExecLine(exec);
    Check(words.has_value());
    // A word gives at most the two files, or %i's two words.
    Check(argv->size() <= 2 * words->size());
  }
  return 0;
}
