// Desktop entries: the keys the shell reads and the Exec line's words and field codes.
#include <gtest/gtest.h>

#include "platform/shell/desktop_entry.h"

namespace {

using tapcel::shell::ExecContext;
using tapcel::shell::ExpandExecLine;
using tapcel::shell::ParseDesktopEntry;
using Argv = std::vector<std::string>;

// The text surrounds the wanted group with two others that carry a Name and an Exec of their own,
// so a reader that ignores group borders would give "wrong" or "other". In the file the Exec value
// reads edit\s--x %F; \s is the format's escape for a space, and %F stays as it is because field
// codes are expanded later, by ExpandExecLine.
TEST(DesktopEntry, ReadsItsGroupWithTranslatedNameAndEscapes) {
  const char* text =
      "# comment\n[Other]\nName=wrong\n[Desktop Entry]\nType=Application\nName=Editor\n"
      "Name[ja]=エディター\nIcon=accessories-text-editor\nExec=edit\\s--x %F\nTerminal=true\n"
      "Path=/tmp\n[Desktop Action new]\nExec=other\n";
  const auto entry = ParseDesktopEntry(text, "ja_JP.UTF-8");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, "エディター");
  EXPECT_EQ(entry->icon, "accessories-text-editor");
  EXPECT_EQ(entry->exec, "edit --x %F");
  EXPECT_TRUE(entry->terminal);
  EXPECT_EQ(entry->path, "/tmp");
  // No Name[...] key matches the C locale, so the untranslated Name is the answer.
  EXPECT_EQ(ParseDesktopEntry(text, "C")->name, "Editor");
  // A text without a [Desktop Entry] group is no entry at all, even when it has an Exec key.
  EXPECT_FALSE(ParseDesktopEntry("[Settings]\nExec=x\n", "C"));
  EXPECT_FALSE(ParseDesktopEntry("\x01\xff garbage", "C"));
}

struct ExecCase {
  const char* exec;
  Argv files;
  std::optional<Argv> argv;
};

class ExecLineTest : public testing::TestWithParam<ExecCase> {};

TEST_P(ExecLineTest, ExpandsToTheseArguments) {
  const ExecContext context{GetParam().files, "app-icon", "App Name", "/apps/app.desktop"};
  EXPECT_EQ(ExpandExecLine(GetParam().exec, context), GetParam().argv) << GetParam().exec;
}

// A field code inside a quoted argument is put in as a single-quoted word, because that argument
// may be a script for sh: it's becomes 'it'\''s'. Outside quotes the value goes in bare, as an
// argument that no shell reads. A line that is empty, has an unclosed quote or leaves no program
// name gives nullopt.
INSTANTIATE_TEST_SUITE_P(
    Table, ExecLineTest,
    testing::Values(ExecCase{"prog %f", {"/a b.txt", "/c"}, Argv{"prog", "/a b.txt"}},
                    ExecCase{"prog %u", {}, Argv{"prog"}},
                    ExecCase{"prog %F", {"/a", "/b"}, Argv{"prog", "/a", "/b"}},
                    ExecCase{"prog %U --end", {"x:y", "/b"}, Argv{"prog", "x:y", "/b", "--end"}},
                    ExecCase{"prog --file=%f", {"/a"}, Argv{"prog", "--file=/a"}},
                    ExecCase{"prog %i %c %k",
                             {},
                             Argv{"prog", "--icon", "app-icon", "App Name", "/apps/app.desktop"}},
                    ExecCase{"prog 100%% %d %D %n %N %v %m %z", {}, Argv{"prog", "100%"}},
                    ExecCase{"\"/opt/my app/run\" \"a \\\"q\\\" \\$x \\`y\\` \\\\\" %f",
                             {"/f"},
                             Argv{"/opt/my app/run", "a \"q\" $x `y` \\", "/f"}},
                    ExecCase{"sh -c \"v %f\" %f", {"$(x)"}, Argv{"sh", "-c", "v '$(x)'", "$(x)"}},
                    ExecCase{"sh -c \"v %u\"", {"it's"}, Argv{"sh", "-c", "v 'it'\\''s'"}},
                    ExecCase{
                        "x \"%c\" \"%k%%\"", {}, Argv{"x", "'App Name'", "'/apps/app.desktop'%"}},
                    ExecCase{"prog \"unclosed", {}, std::nullopt}, ExecCase{"", {}, std::nullopt},
                    ExecCase{"%f", {}, std::nullopt}));

}  // namespace
