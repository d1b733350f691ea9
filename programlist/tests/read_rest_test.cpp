#include <gtest/gtest.h>

#include <string>

#include "platform/crt/tests/temp_folder.h"
#include "programlist/tests/list_test_support.h"

namespace {

// The first entries, then the rest of the same read made later, are the entries of the whole
// read, whatever the file's form: its encoding, its line ends, lines cut into pieces, zero units.
// A read that stops at once (a limit of 0) keeps the whole list as its rest.
TEST(ReadRest, TheShownEntriesAndTheRestAreTheWholeList) {
  const std::string longName = std::string(194, 'x');  // with "name=", one whole piece
  struct Case {
    const char* what;
    std::string file;
  };
  std::string utf16 = "\xFF\xFE";
  for (char16_t unit : std::u16string(u"[prog]\nname=あ\n[prog]\nname=い\n[prog]\nname=う\n")) {
    utf16 += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  }
  const std::vector<Case> cases = {
      {"as the editor writes it", Groups(40)},
      {"CR LF, and CR CR LF that keeps one CR",
       "[prog]\r\nname=a\r\n[prog]\r\nname=b\r\r\n"
       "[prog]\r\nname=c\r\r\n[prog]\r\npath=d\r\n"},
      {"UTF-16 with its BOM", utf16},
      {"a header as the piece after a long line's first",
       "[prog]\nname=a\n[prog]\nname=" + longName + "[prog]\nname=b\n[prog]\nname=c\n"},
      {"zero units", std::string("[prog]\nname=a\n[prog]\nname=b\0c\n[prog]\0\nname=d\n", 39)},
      {"key lines before the stopping header stay with its entry",
       "[prog]\nname=a\n[prog]\n[other]\npath=x\n[prog]\nparam=y\n"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    const std::u16string path = folder.Write("tapcel.ini", c.file);
    const std::vector<Texts> whole = TextsOf(ReadProgramListFrom(path.c_str()));
    for (int limit = 0; limit <= 3; ++limit) {
      SCOPED_TRACE(testing::Message() << c.what << ", first " << limit);
      ReadStop stop;
      std::vector<ProgramEntry> entries = ReadProgramListFrom(path.c_str(), limit, &stop);
      const std::vector<ProgramEntry> rest =
          ReadProgramListRest(stop, static_cast<int>(entries.size()));
      EXPECT_EQ(stop.stopped, static_cast<int>(whole.size()) > limit);
      const std::vector<Texts> next = TextsOf(ReadProgramListRest(stop, limit, 1));
      EXPECT_EQ(next,
                std::vector<Texts>(whole.begin() + std::min<std::size_t>(limit, whole.size()),
                                   whole.begin() + std::min<std::size_t>(limit + 1, whole.size())))
          << "a limit on the rest";
      entries.insert(entries.end(), rest.begin(), rest.end());
      EXPECT_EQ(TextsOf(entries), whole);
    }
  }
}

// The bound counts the entries read before the rest, and saying so is the rest's to do.
TEST(ReadRest, TheBoundCountsTheEntriesBeforeIt) {
  TempFolder folder;
  std::string headers;
  for (int i = 0; i <= kMaxListEntries; ++i) {
    headers += "[prog]\n";
  }
  const std::u16string path = folder.Write("tapcel.ini", headers);
  ReadStop stop;
  testing::internal::CaptureStderr();
  const std::size_t first = ReadProgramListFrom(path.c_str(), 9, &stop).size();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadProgramListRest(stop, static_cast<int>(first), 5).size(), 5u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a limit asked for cuts silently";
  testing::internal::CaptureStderr();
  const std::size_t rest = ReadProgramListRest(stop, static_cast<int>(first)).size();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(first + rest, static_cast<std::size_t>(kMaxListEntries));
  EXPECT_NE(said.find("only the first 100000 entries"), std::string::npos) << said;

  EXPECT_TRUE(ReadProgramListRest(ReadStop{}, 0).empty()) << "a read that did not stop";
}

}  // namespace
