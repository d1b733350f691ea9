// The saved bytes, and putting them in place: permissions, links, folders and files the user
// may not write, and the message that tells a failure.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "programlist/program_list.h"
#include "settings/list_save.h"
#include "settings/tests/store_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  // A file that cannot be opened reads as an empty string, so this alone does not tell a missing
  // file from an empty one.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& file, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before the caller goes on.
  std::ofstream(file, std::ios::binary) << bytes;
}

// Both ends are included: Groups(38, 40) gives three entries. The text has to match the saved form
// byte for byte, down to the empty param line, since tests compare it with SavedListBytes.
std::string Groups(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) {
    text += "[prog]\nname=e" + std::to_string(i) + "\npath=/p" + std::to_string(i) + "\nparam=\n";
  }
  return text;
}

class ListSave : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    folder_ =
        fs::temp_directory_path() / ("tapcel-save-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    list_ = folder_ / "tapcel.ini";
  }
  void TearDown() override {
    // A test may leave the folder without write permission, and then its contents could not be
    // removed by an ordinary user.
    fs::permissions(folder_, fs::perms::owner_all);
    fs::remove_all(folder_);
  }

  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder_)) {
      names.push_back(item.path().filename().string());
    }
    // The directory iterator promises no order, so the names are sorted to make comparisons
    // stable.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs step as a user other than the folder's owner when the test runs as root, whose
  // rights would pass over the permissions under test; gives step's result.
  static int AsPlainUser(const std::function<int()>& step) {
    // The rights are dropped in a child because a process that gives up root this way cannot take
    // it back. The result travels as the exit status, which holds only 0 to 255; 255 also stands
    // for a failed drop and 254 for a child that did not exit normally.
    const pid_t child = fork();
    if (child == 0) {
      // The group goes first: after setuid the process would no longer have the right to change
      // it.
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        _exit(255);
      }
      // _exit leaves without running the exit handlers and stream flushes the child inherited from
      // the test program.
      _exit(step());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
  }

  fs::path folder_;
  fs::path list_;
};

TEST_F(ListSave, BytesAreEachEntrysLinesInTheGivenOrder) {
  ProgramEntry a = MakeEntry({u"Notes", u"/opt/notes", u"-new"});
  ProgramEntry b = MakeEntry({u"メモ", u"/home/u/メモ.txt", u""});
  ProgramEntry cr = MakeEntry({u"cr\r", u"", u""});
  // Starting at -1 shows that the call itself sets the error to 0 on success.
  int error = -1;
  EXPECT_EQ(SavedListBytes({&b, &a}, {}, &error),
            "[prog]\nname=メモ\npath=/home/u/メモ.txt\nparam=\n"
            "[prog]\nname=Notes\npath=/opt/notes\nparam=-new\n");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(SavedListBytes({}, {}, &error), "");
  // A value ending in a carriage return reads back with it.
  Write(list_, SavedListBytes({&cr}, {}, &error));
  const std::vector<ProgramEntry> back = ReadProgramListFrom(list_.u16string().c_str());
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(std::u16string(back[0].name), u"cr\r");
}

TEST_F(ListSave, TheUnreadRestOfALongListIsWrittenBackAfterTheEntries) {
  // The 37th group has text after its header, a comment and no path, and the last line has no line
  // feed. Parsing and writing these again would change them, so equality with the original proves
  // that the rest is carried over byte for byte.
  const std::string original = Groups(1, 36) + "[prog] kept as it was\nname=e37\n# a comment\n" +
                               Groups(38, 40) + "name=no line feed";
  Write(list_, original);
  ReadStop stop;
  std::vector<ProgramEntry> entries =
      ReadProgramListFrom(list_.u16string().c_str(), kSettingsEntryLimit, &stop);
  ASSERT_EQ(entries.size(), 36u);
  ASSERT_TRUE(stop.stopped);
  std::vector<const ProgramEntry*> shown;
  for (const ProgramEntry& e : entries) {
    // These pointers refer into entries, which must therefore neither grow nor go away while shown
    // is used.
    shown.push_back(&e);
  }
  int error = -1;
  EXPECT_EQ(SavedListBytes(shown, stop, &error), original);
  shown.erase(shown.begin());  // e1 deleted: the rest still follows the 35 left
  // The expected text is the original without its first group; the rest must not depend on how
  // many entries are written before it.
  EXPECT_EQ(SavedListBytes(shown, stop, &error),
            original.substr(std::string("[prog]\nname=e1\npath=/p1\nparam=\n").size()));
}

TEST_F(ListSave, ReplacingKeepsPermissionsAndLeavesNothingBeside) {
  Write(list_, "old");
  // Mode 0640 differs from the usual 0644 of a new file under umask 022, so a replacement that
  // merely took the defaults would show.
  fs::permissions(list_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const SaveResult result = ReplaceListFile(list_.string(), "new bytes");
  EXPECT_TRUE(result.saved);
  EXPECT_EQ(Read(list_), "new bytes");
  EXPECT_EQ(fs::status(list_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The list must be the only name left, with no helper file remaining beside it.
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"tapcel.ini"});
}

TEST_F(ListSave, TheUsersFirstSaveMakesItsFoldersPrivately) {
  // Neither config nor tapcel exists yet, so two levels have to be made.
  const fs::path nested = list_.parent_path() / "config" / "tapcel" / "tapcel.ini";
  EXPECT_EQ(MakeFoldersFor(nested.string()), 0);
  EXPECT_EQ(MakeFoldersFor(nested.string()), 0);  // made already: nothing to do
  EXPECT_TRUE(ReplaceListFile(nested.string(), "mine").saved);
  EXPECT_EQ(Read(nested), "mine");
  EXPECT_EQ(fs::status(nested.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  // A plain file stands where a folder is needed, so the call has to report ENOTDIR.
  Write(list_.parent_path() / "file", "x");
  EXPECT_EQ(MakeFoldersFor((list_.parent_path() / "file" / "tapcel.ini").string()), ENOTDIR);
}

TEST_F(ListSave, ANewFileTakesTheUsualPermissions) {
  // The umask belongs to the whole process, so it is fixed for this one call and put back at once.
  // With 022 the usual 0666 becomes 0644.
  const mode_t mask = umask(022);
  EXPECT_TRUE(ReplaceListFile(list_.string(), "x").saved);
  umask(mask);
  EXPECT_EQ(fs::status(list_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

TEST_F(ListSave, ALinkStaysAndItsTargetIsReplaced) {
  fs::create_directories(folder_ / "real");
  Write(folder_ / "real" / "list.ini", "old");
  // A relative target counts from the link's own folder, not from the working directory, so the
  // list to replace is real/list.ini under the test folder.
  fs::create_symlink("real/list.ini", list_);
  EXPECT_TRUE(ReplaceListFile(list_.string(), "new").saved);
  EXPECT_TRUE(fs::is_symlink(list_));
  EXPECT_EQ(Read(folder_ / "real" / "list.ini"), "new");
  EXPECT_EQ(fs::directory_iterator(folder_ / "real")->path().filename(), "list.ini");

  fs::remove(list_);
  // The link names itself, so following it never ends at a file and the save must give ELOOP
  // instead of replacing the link.
  fs::create_symlink("tapcel.ini", list_);  // a loop
  const SaveResult loop = ReplaceListFile(list_.string(), "x");
  EXPECT_FALSE(loop.saved);
  EXPECT_EQ(loop.error, ELOOP);
}

TEST_F(ListSave, WhatTheUserMayNotWriteIsToldAndLeftAsItWas) {
  Write(list_, "old");
  const std::string path = list_.string();
  // The file writable, the folder not: rewritten in place.
  if (geteuid() == 0) {
    // As root the test hands the file to the user the child turns into. That user can then write
    // the file but not the folder, which still belongs to root.
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  }
  // Mode 0505 lets the folder be listed and entered, but no file can be created, renamed or
  // removed in it.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                               fs::perms::others_exec);
  EXPECT_EQ(AsPlainUser([&] { return ReplaceListFile(path, "in place").saved ? 0 : 1; }), 0);
  EXPECT_EQ(Read(list_), "in place");

  // Neither writable: the error, and the file unchanged.
  fs::permissions(list_, fs::perms::owner_read | fs::perms::others_read);
  // The error number comes back as the child's exit status, which it fits into.
  EXPECT_EQ(AsPlainUser([&] { return ReplaceListFile(path, "lost").error; }), EACCES);
  EXPECT_EQ(Read(list_), "in place");
  // No file yet and a folder that may not be written.
  fs::permissions(folder_, fs::perms::owner_all);
  fs::remove(list_);
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                               fs::perms::others_exec);
  EXPECT_EQ(AsPlainUser([&] { return ReplaceListFile(path, "x").error; }), EACCES);
  EXPECT_FALSE(fs::exists(list_));
}

// Making folders is left to MakeFoldersFor; a save by itself reports ENOENT and creates nothing.
TEST_F(ListSave, AMissingFolderIsAnErrorNotAFolderMade) {
  const SaveResult result = ReplaceListFile((folder_ / "gone" / "tapcel.ini").string(), "x");
  EXPECT_FALSE(result.saved);
  EXPECT_EQ(result.error, ENOENT);
  EXPECT_FALSE(fs::exists(folder_ / "gone"));
}

TEST(SaveFailureText, NamesTheFileAndTheReason) {
  struct Case {
    int error;
    std::u16string reason;
  };
  for (const Case& c : std::vector<Case>{{EACCES, u"書き込む権限がありません。"},
                                         {ENOSPC, u"ディスクの空きが足りません。"},
                                         {EROFS, u"読み取り専用のファイルシステムです。"}}) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(SaveFailureText(u"/opt/t/tapcel.ini", c.error),
              u"設定を保存できませんでした。\n/opt/t/tapcel.ini\n" + c.reason);
  }
  // EMLINK stands for errors without a sentence of their own. Only the fixed start of the general
  // message is checked, not what follows the bracket.
  EXPECT_NE(SaveFailureText(u"/f", EMLINK).find(u"エラーが起きました（"), std::u16string::npos);
}

}  // namespace
