// ShellExecuteEx: programs started directly with exactly their arguments and detached, desktop
// entries, documents through the default application of a private mimeapps.list, and failures.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/base/layer_state.h"
#include "platform/shell/execute_plan.h"
#include "platform/shell/shell.h"
#include "platform/shell/tests/shell_fixture.h"
#include "platform/shell/utf.h"

namespace {

using tapcel::shell::ToUtf16;
using tapcel::shell::testing::ShellFixture;
using tapcel::shell::testing::WaitForRecord;
using Record = std::multimap<std::string, std::string>;
using Argv = std::vector<std::string>;

// Sets up the private desktop once for the whole program: applications, default choices and the
// files to open. The tests share these files, so a test that changes one of them affects those
// that run after it.
class Desktop : public testing::Environment {
 public:
  void SetUp() override {
    ShellFixture& f = ShellFixture::Get();
    f.WriteFile("data/applications/tapcel-recorder.desktop",
                "[Desktop Entry]\nType=Application\nName=Recorder\nMimeType=text/plain;\n"
                "Exec=" TAPCEL_SHELL_RECORDER " --opened %f\n");
    // A second application for the same type: only mimeapps.list makes the recorder the default.
    f.WriteFile("data/applications/tapcel-other.desktop",
                "[Desktop Entry]\nType=Application\nName=Other\nMimeType=text/plain;\n"
                "Exec=" TAPCEL_SHELL_RECORDER " --other %f\n");
    // Each type leads to a different way of passing the file: text/plain and folders as a bare %f,
    // text/html as %f inside a script for sh, text/csv as the URI of %u.
    f.WriteFile("config/mimeapps.list",
                "[Default Applications]\ntext/plain=tapcel-recorder.desktop\n"
                "inode/directory=tapcel-recorder.desktop\ntext/html=tapcel-script.desktop\n"
                "text/csv=tapcel-uri.desktop\n");
    // The program is quoted, %c gives the translated name, %U takes all the files and %i turns
    // into two arguments, --icon and x.
    f.WriteFile("files/launch.desktop",
                "[Desktop Entry]\nType=Application\nName=Launch\nName[ja]=起動\nIcon=x\n"
                "Exec=\"" TAPCEL_SHELL_RECORDER "\" --name %c %U --icon-args %i\n");
    f.WriteFile("data/applications/tapcel-uri.desktop",
                "[Desktop Entry]\nType=Application\nName=Uri\nMimeType=text/csv;\n"
                "Exec=" TAPCEL_SHELL_RECORDER " --uri %u\n");
    // Programs that hand the file name to a shell script.
    f.WriteFile("data/applications/tapcel-script.desktop",
                "[Desktop Entry]\nType=Application\nName=Script\nMimeType=text/html;\n"
                "Exec=sh -c \"" TAPCEL_SHELL_RECORDER " --opened %f\"\n");
    f.WriteFile("files/script.desktop",
                "[Desktop Entry]\nType=Application\nName=Script\n"
                "Exec=sh -c \"" TAPCEL_SHELL_RECORDER " --param %f\"\n");
    // To a shell this name holds a command, with ${IFS} standing for the blank. If a shell ever
    // evaluated it, a file called PWNED would appear in the working folder.
    f.WriteFile("files/a$(touch${IFS}PWNED).html", "<p>\n");
    f.WriteFile("files/notes.txt", "hello\n");
    const auto link = [&](const std::string& name, const std::string& target) {
      f.WriteFile("files/" + name,
                  "[Desktop Entry]\nType=Link\nURL=file://" + f.Path(target) + "\n");
    };
    link("notes-link.desktop", "files/notes.txt");
    // Neither of these two reaches a document in one step: the first leads back to itself, the
    // second to another link.
    link("self-link.desktop", "files/self-link.desktop");
    link("link-link.desktop", "files/notes-link.desktop");
    // The length is given because the first byte is zero: built from the literal alone, the string
    // would be empty.
    f.WriteFile("files/blob.tapcelxyz", std::string("\0\1\2\3\xff\xfe\0\0", 8));
    // The file matters only for its folder, which a test below opens.
    f.WriteFile("files/folder/a", "");
  }
  void TearDown() override { ShellFixture::Get().Remove(); }
};
// Registered while globals are initialised, so it is in place before the tests run. GoogleTest
// takes ownership of the environment and deletes it.
testing::Environment* const kDesktop = testing::AddGlobalTestEnvironment(new Desktop);

// Starts the recorder through ShellExecuteEx and reads back what it saw of its arguments and
// surroundings. The record's file name travels in the environment, which the started program
// inherits, so the variable must be set before the start.
class Execute : public testing::Test {
 protected:
  void SetUp() override {
    tapcel::Layer().Reset();
    // The counter is shared by all tests and only grows, so a program that writes late cannot fill
    // the record of a later test. Started adds a number of its own: record-0 may be followed by
    // record-0-1.
    record_ = ShellFixture::Get().Path("record-" + std::to_string(count_++));
    setenv("TAPCEL_RECORD_FILE", record_.c_str(), 1);
  }
  void TearDown() override { tapcel::Layer().Reset(); }

  // Opens quietly (no message box); the record handle is closed unless keep is given.
  BOOL Open(const std::string& file, const std::u16string& parameters, HANDLE* keep = nullptr) {
    // info only points to the text, so this copy has to live until ShellExecuteEx returns.
    const std::u16string wideFile = ToUtf16(file);
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    // The first flag asks for a process handle. The second keeps a failure from opening a message
    // box, which would hold up the test run.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = u"open";
    info.lpFile = wideFile.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOW;
    const BOOL ok = ShellExecuteEx(&info);
    // The caller then has to close the handle. After a failed start it receives whatever the
    // record holds, which the failure test expects to be null.
    if (keep != nullptr) {
      *keep = info.hProcess;
    } else if (info.hProcess != nullptr) {
      CloseHandle(info.hProcess);
    }
    return ok;
  }

  // Opens with a record file of its own; the program's arguments after its name, or "failed".
  std::vector<std::string> Started(const std::string& file, const std::u16string& parameters) {
    // A record for each start keeps the arguments of several starts in one test apart.
    const std::string record = record_ + "-" + std::to_string(count_++);
    setenv("TAPCEL_RECORD_FILE", record.c_str(), 1);
    if (!Open(file, parameters)) {
      return {"failed"};
    }
    std::vector<std::string> args = Args(WaitForRecord(record));
    // The first argument is the program's own name. The check for an empty list comes first
    // because begin() + 1 is not valid there.
    return args.empty() ? args : std::vector<std::string>(args.begin() + 1, args.end());
  }

  static std::vector<std::string> Args(const Record& record) {
    std::vector<std::string> args;
    // A multimap keeps entries with equal keys in the order they were inserted, so the arguments
    // come out in the order of the record.
    for (auto [it, end] = record.equal_range("arg"); it != end; ++it) {
      args.push_back(it->second);
    }
    return args;
  }
  static std::string Field(const Record& record, const std::string& key) {
    const auto found = record.find(key);
    return found == record.end() ? "" : found->second;
  }

  std::string record_;
  static inline int count_ = 0;
};

// The parameter string covers each quoting rule: 'it''s' is two quoted runs that join into its,
// \"q\" keeps its quotes, and '' is an argument of no characters. $HOME, `id` and the shell's
// operators must arrive unchanged.
TEST_F(Execute, AProgramGetsExactlyItsArgumentsAndRunsDetached) {
  HANDLE process = nullptr;
  ASSERT_TRUE(Open(TAPCEL_SHELL_RECORDER,
                   u"plain \"two words\" 'it''s' $HOME `id` ; | & ~ * 日本語 \\\"q\\\" ''",
                   &process));
  // The program runs on its own, so its record has to be waited for.
  const Record record = WaitForRecord(record_);
  ASSERT_FALSE(record.empty()) << "the program did not run";
  EXPECT_EQ(Args(record),
            (std::vector<std::string>{TAPCEL_SHELL_RECORDER, "plain", "two words", "its", "$HOME",
                                      "`id`", ";", "|", "&", "~", "*", "日本語", "\"q\"", ""}));
  const std::string pid = Field(record, "pid");
  // Session and process group both carry the program's own id, so signals sent to the caller's
  // group or terminal do not reach it.
  EXPECT_EQ(Field(record, "sid"), pid) << "a session of its own";
  EXPECT_EQ(Field(record, "pgid"), pid);
  EXPECT_NE(Field(record, "ppid"), std::to_string(getpid())) << "not the caller's child";
  // Only the three standard descriptors are open; no file of the caller has been passed on.
  EXPECT_EQ(Field(record, "fds"), "0,1,2");
  EXPECT_EQ(Field(record, "stdin"), "/dev/null");
  // An all-zero mask means that no signal is blocked, whatever the calling thread had blocked.
  EXPECT_EQ(Field(record, "sigblk"), "0000000000000000");
  EXPECT_EQ(Field(record, "cwd"), std::filesystem::current_path().string());
  EXPECT_EQ(std::to_string(GetProcessId(process)), pid);
  EXPECT_TRUE(CloseHandle(process));
  EXPECT_FALSE(CloseHandle(process)) << "a handle closes once";
  // Cleared first, so that the ECHILD below can only come from waitpid. It shows that neither the
  // program nor a helper process stays behind as a child.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "no child left to reap";
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(Execute, AnEmptyParameterStringGivesNoArguments) {
  ASSERT_TRUE(Open(TAPCEL_SHELL_RECORDER, u""));
  EXPECT_EQ(Args(WaitForRecord(record_)), std::vector<std::string>{TAPCEL_SHELL_RECORDER});
}

TEST_F(Execute, ADesktopEntryRunsItsExecLineWithTheParametersAsFiles) {
  // LC_ALL outranks LANG, and the test scripts set it.
  unsetenv("LC_ALL");
  // LC_MESSAGES outranks LANG too, so both have to go before LANG can select the Name[ja] text.
  unsetenv("LC_MESSAGES");
  setenv("LANG", "ja_JP.UTF-8", 1);
  // The string splits into /a and /b c, and %U gives each word an argument of its own.
  ASSERT_TRUE(Open(ShellFixture::Get().Path("files/launch.desktop"), u"/a \"/b c\""));
  EXPECT_EQ(Args(WaitForRecord(record_)),
            (std::vector<std::string>{TAPCEL_SHELL_RECORDER, "--name", "起動", "/a", "/b c",
                                      "--icon-args", "--icon", "x"}));
}

TEST_F(Execute, ADocumentOpensWithTheDefaultApplicationOfMimeappsList) {
  const std::string notes = ShellFixture::Get().Path("files/notes.txt");
  // The link and the document it names must give the same result, and the parameter text must not
  // appear in either.
  for (const std::string& file : {notes, ShellFixture::Get().Path("files/notes-link.desktop")}) {
    EXPECT_EQ(Started(file, u"ignored for documents"), (Argv{"--opened", notes})) << file;
  }
}

TEST_F(Execute, AShellInTheExecLineSeesNamesAndParametersAsPlainText) {
  const std::string document = ShellFixture::Get().Path("files/a$(touch${IFS}PWNED).html");
  // The name goes into the script as a single-quoted word. The shell takes the quotes off again,
  // so the recorder sees the name exactly as it is on disk.
  EXPECT_EQ(Started(document, u""), (Argv{"--opened", document}));
  // The single quotes make the whole text one parameter, so it fills %f as one file name. Read as
  // script, it would end the command at the semicolon and run touch.
  EXPECT_EQ(Started(ShellFixture::Get().Path("files/script.desktop"), u"'x; touch PWNED #'"),
            (Argv{"--param", "x; touch PWNED #"}));
  EXPECT_FALSE(std::filesystem::exists("PWNED")) << "the shell ran a command from a name";
  // If the check above fails, the file must not stay behind and make the next run fail as well.
  std::filesystem::remove("PWNED");
}

TEST_F(Execute, ARelativeDocumentReachesItsApplicationAsAnAbsolutePathOrUri) {
  ShellFixture& f = ShellFixture::Get();
  const std::string cwd = f.Path("relative");
  f.WriteFile("relative/--help", "hello\n");
  f.WriteFile("relative/--dir/a", "");
  f.WriteFile("relative/a b#.csv", "a,b\n");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(cwd);
  // Passed on as given, --help would look like an option to the application. The absolute path
  // starts with a slash and cannot be taken for one.
  EXPECT_EQ(Started("--help", u""), (Argv{"--opened", cwd + "/--help"}));
  // The working folder is simply put in front; the ./ stays in the path.
  EXPECT_EQ(Started("./--dir", u""), (Argv{"--opened", cwd + "/./--dir"}));
  // In a URI the blank becomes %20 and the # becomes %23; a bare # would begin a fragment and cut
  // the name short.
  EXPECT_EQ(Started("a b#.csv", u""), (Argv{"--uri", "file://" + cwd + "/a%20b%23.csv"}));
  // The working folder belongs to the whole process. The checks above are EXPECTs, so this line is
  // reached even when one of them fails.
  std::filesystem::current_path(previous);
}

TEST_F(Execute, AFolderOpensWithTheDefaultFolderApplication) {
  const std::string folder = ShellFixture::Get().Path("files/folder");
  // A folder's type is inode/directory, which the private mimeapps.list gives to the recorder.
  ASSERT_TRUE(Open(folder, u""));
  EXPECT_EQ(Args(WaitForRecord(record_)),
            (std::vector<std::string>{TAPCEL_SHELL_RECORDER, "--opened", folder}));
}

TEST_F(Execute, FailuresReturnFalseWithTheirReason) {
  const std::string files = ShellFixture::Get().Path("files/");
  // The reasons differ by what is wrong: a missing name is not found as a file, while a name below
  // notes.txt fails as a path, because a plain file stands where a folder is needed.
  const struct {
    std::string file;
    std::u16string parameters;
    DWORD error;
  } cases[] = {
      {files + "missing", u"", ERROR_FILE_NOT_FOUND},
      {files + "notes.txt/below", u"", ERROR_PATH_NOT_FOUND},
      {"", u"", ERROR_FILE_NOT_FOUND},
      {TAPCEL_SHELL_RECORDER, u"'unclosed", ERROR_INVALID_PARAMETER},
      {TAPCEL_SHELL_RECORDER, u"trailing\\", ERROR_INVALID_PARAMETER},
      {files + "blob.tapcelxyz", u"", ERROR_NO_ASSOCIATION},
      {"tapcel-no-such-scheme:thing", u"", ERROR_NO_ASSOCIATION},
      {files + "self-link.desktop", u"", ERROR_BAD_FORMAT},  // a link is followed once
      {files + "link-link.desktop", u"", ERROR_BAD_FORMAT},
  };
  for (const auto& c : cases) {
    // Starts as a value other than null, so the check below shows that the failed call really gave
    // back a null handle.
    HANDLE process = reinterpret_cast<HANDLE>(1);
    EXPECT_FALSE(Open(c.file, c.parameters, &process)) << c.file;
    EXPECT_EQ(GetLastError(), c.error) << c.file;
    EXPECT_EQ(process, nullptr);
  }
  // Every case above was opened with this one record name, so the file would exist if any of them
  // had started the recorder.
  EXPECT_NE(access(record_.c_str(), F_OK), 0) << "a refused parameter string starts nothing";
}

// A program on PATH and programs of the same names in the working folder, with empty PATH
// elements that must not stand for it.
TEST_F(Execute, ABareNameRunsAProgramFromPathNeverFromTheWorkingFolder) {
  ShellFixture& f = ShellFixture::Get();
  // The scripts add --here or --on-path before their arguments, so the record tells which of the
  // two programs of the same name ran.
  const std::string here = "#!/bin/sh\nexec " TAPCEL_SHELL_RECORDER " --here \"$@\"\n";
  f.WriteFile("bin/tapcel-bare", "#!/bin/sh\nexec " TAPCEL_SHELL_RECORDER " --on-path \"$@\"\n",
              true);
  f.WriteFile("cwd/tapcel-bare", here, true);
  f.WriteFile("cwd/tapcel-here-only", here, true);
  f.WriteFile("files/bare.desktop",
              "[Desktop Entry]\nType=Application\nTryExec=tapcel-bare\nExec=tapcel-bare %f\n");
  f.WriteFile("files/here.desktop", "[Desktop Entry]\nType=Application\nExec=tapcel-here-only\n");
  f.WriteFile("files/try-here.desktop",
              "[Desktop Entry]\nType=Application\n"
              "TryExec=tapcel-here-only\nExec=tapcel-bare\n");
  const std::filesystem::path previous = std::filesystem::current_path();
  // Copied into a string, because the pointer from getenv may no longer be valid once setenv
  // changes the variable.
  const std::string path = std::getenv("PATH");
  std::filesystem::current_path(f.Path("cwd"));
  // By convention an empty element means the working folder. One stands first, so if it were
  // honoured the program in cwd would win over the one on PATH.
  setenv("PATH", (":" + path + "::").c_str(), 1);
  EXPECT_EQ(Started("tapcel-bare", u"x"), (Argv{"--on-path", "x"}));
  EXPECT_EQ(Started(f.Path("files/bare.desktop"), u"/y"), (Argv{"--on-path", "/y"}));
  // The name is tried directly, as Exec and as TryExec. In the last entry Exec could be found on
  // PATH, but the missing TryExec program is enough to refuse it.
  for (const std::string& file : {std::string("tapcel-here-only"), f.Path("files/here.desktop"),
                                  f.Path("files/try-here.desktop")}) {
    EXPECT_EQ(Started(file, u""), Argv{"failed"}) << file;
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << file;
  }
  // PATH and the working folder are shared by the whole process, so both go back to what later
  // tests expect.
  setenv("PATH", path.c_str(), 1);
  std::filesystem::current_path(previous);
}

// A terminal of our own first on PATH; then a PATH without any terminal.
TEST(ExecutePlan, TerminalEntriesRunInATerminalWhenOneIsFound) {
  ShellFixture& f = ShellFixture::Get();
  f.WriteFile("bin/x-terminal-emulator", "#!/bin/sh\nexit 0\n", true);
  // The command follows -e as separate words, so nothing has to be quoted for the terminal.
  EXPECT_EQ(tapcel::shell::InTerminal({"vim", "/f"}),
            (std::vector<std::string>{f.Path("bin/x-terminal-emulator"), "-e", "vim", "/f"}));
  const std::string path = std::getenv("PATH");
  std::filesystem::create_directories(f.Path("no-terminal"));
  setenv("PATH", f.Path("no-terminal").c_str(), 1);
  // The result is kept and checked only after PATH is restored. With no terminal to be found, the
  // command comes back unchanged and would run without one.
  const auto plain = tapcel::shell::InTerminal({"vim", "/f"});
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(plain, (std::vector<std::string>{"vim", "/f"}));
}

}  // namespace
