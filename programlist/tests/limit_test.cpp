#include <gtest/gtest.h>

#include <string>

#include "platform/crt/tests/temp_folder.h"
#include "programlist/tests/list_test_support.h"

namespace {

TEST(EntryLimit, StopsAtTheHeaderLineAfterTheLimit) {
  TempFolder folder;
  std::u16string path = folder.Write("tapcel.ini", "; list\n" + Groups(40));
  EXPECT_EQ(ReadProgramListFrom(path.c_str()).size(), 40u);

  ReadStop stop;
  std::vector<ProgramEntry> entries = ReadProgramListFrom(path.c_str(), kSettingsEntryLimit, &stop);
  ASSERT_EQ(entries.size(), 36u);
  EXPECT_EQ(std::u16string(entries.back().name), u"e36");
  ASSERT_TRUE(stop.stopped);
  std::string rest = Groups(40).substr(Groups(36).size());
  EXPECT_EQ(stop.rest, tapcel::crt::Utf16FromUtf8(rest));
}

// A list of header lines alone would cost a fixed-size record each: past the bound the rest is
// left unread, and standard error says so instead of the launcher being silently starved.
TEST(EntryLimit, EveryReadKeepsAtMostTheBoundAndSaysSoWhenItCuts) {
  TempFolder folder;
  std::string headers;
  for (int i = 0; i <= kMaxListEntries; ++i) {
    headers += "[prog]\n";
  }
  std::u16string path = folder.Write("tapcel.ini", headers);
  for (int limit : {kNoEntryLimit, kMaxListEntries + 5}) {
    ReadStop stop;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadProgramListFrom(path.c_str(), limit, &stop).size(),
              static_cast<std::size_t>(kMaxListEntries));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("only the first 100000 entries"), std::string::npos) << said;
    EXPECT_FALSE(stop.stopped) << "the bound is not a limit the caller asked for";
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadProgramListFrom(path.c_str(), kSettingsEntryLimit).size(), 36u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a limit asked for cuts silently";
}

TEST(EntryLimit, NoStopWhenTheLimitIsNotPassed) {
  TempFolder folder;
  for (int groups : {0, 35, 36}) {
    ReadStop stop;
    std::u16string path = folder.Write("tapcel.ini", Groups(groups) + "[other]\nname=x\n");
    EXPECT_EQ(ReadProgramListFrom(path.c_str(), kSettingsEntryLimit, &stop).size(),
              static_cast<std::size_t>(groups));
    EXPECT_FALSE(stop.stopped) << groups;
    EXPECT_TRUE(stop.rest.empty());
  }
}

TEST(EntryLimit, TheRestIsTheTextFromTheStoppingHeaderLine) {
  // In a UTF-16 file the rest comes as text, without the file's BOM.
  std::u16string text = u"[prog]\nname=あ\n[prog]\nname=b\n";
  std::string little = "\xFF\xFE";
  for (char16_t unit : text) {
    little += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  }
  TempFolder folder;
  ReadStop stop;
  auto entries = ReadProgramListFrom(folder.Write("tapcel.ini", little).c_str(), 1, &stop);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(stop.rest, u"[prog]\nname=b\n");

  // A zero unit on the stopping line ends the line's text, not the rest.
  std::string bomAndZero("\xEF\xBB\xBFname=x\n[prog] a\0b\nc", 22);
  entries = ReadProgramListFrom(folder.Write("tapcel.ini", bomAndZero).c_str(), 0, &stop);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(stop.rest, std::u16string(u"[prog] a\0b\nc", 12));
}

TEST(EntryLimit, SavingTheShownEntriesAndTheRestKeepsEveryEntry) {
  // As the settings editor saves after a limited read: what it shows, then the unread rest.
  TempFolder folder;
  std::string original = Groups(38) + "; note kept with the rest\n[prog]\nname=日本語\n";
  std::u16string path = folder.Write("tapcel.ini", original);
  ReadStop stop;
  std::vector<ProgramEntry> shown = ReadProgramListFrom(path.c_str(), kSettingsEntryLimit, &stop);

  crt::FILE* file = crt::_wfopen(path.c_str(), u"w");
  ASSERT_NE(file, nullptr);
  for (const ProgramEntry& entry : shown) {
    WriteEntryLines(file, entry);
  }
  EXPECT_TRUE(WriteUnreadRest(file, stop));
  ASSERT_EQ(crt::fclose(file), 0);
  EXPECT_EQ(folder.Read("tapcel.ini"), original);
}

}  // namespace
