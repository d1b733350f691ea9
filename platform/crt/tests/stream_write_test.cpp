/*
 * Checks the writing half of the streams by the bytes that end up on disk. Most cases go through
 * BytesWritten, which writes each piece with a call of its own, so that state carried from one
 * write to the next is tested as well. The remaining tests cover output larger than the buffer, an
 * existing file, and failures.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crt/crt.h"
#include "platform/crt/tests/temp_folder.h"

namespace {

// The bytes that writing these pieces, one fwprintf("%s") each, leaves on disk.
std::string BytesWritten(std::initializer_list<std::u16string> pieces) {
  TempFolder folder;
  std::u16string path = folder.WidePathOf("out.txt");
  crt::FILE* file = crt::_wfopen(path.c_str(), u"w");
  EXPECT_NE(file, nullptr);
  for (const std::u16string& piece : pieces) {
    crt::fwprintf(file, u"%s", piece.c_str());
  }
  // The file is read only after the close, because until then the text may still wait in the
  // buffer.
  EXPECT_EQ(crt::fclose(file), 0);
  return folder.Read("out.txt");
}

// The pieces are written one after the other to a single stream; bytes is the whole file
// afterwards.
struct WriteCase {
  const char* what;
  std::initializer_list<std::u16string> pieces;
  std::string bytes;
};

TEST(StreamWrite, WritesUtf8WithoutBomAndBareLineFeeds) {
  // A first half is held back until the next unit or the close decides whether it joins a pair or
  // becomes U+FFFD. A CR is remembered in the same way, so the line feed that opens the second
  // piece still gets its extra CR.
  const WriteCase cases[] = {
      {"ASCII lines", {u"[prog]\n", u"name=x\n"}, "[prog]\nname=x\n"},
      {"Japanese", {u"メモ帳\n"}, "\xE3\x83\xA1\xE3\x83\xA2\xE5\xB8\xB3\n"},
      {"pair becomes four bytes", {u"\xD83D\xDE00"}, "\xF0\x9F\x98\x80"},
      {"pair split across two writes", {u"a\xD83D", u"\xDE00z"}, "a\xF0\x9F\x98\x80z"},
      {"lone halves become U+FFFD", {u"\xDE00-\xD83D-"}, "\xEF\xBF\xBD-\xEF\xBF\xBD-"},
      {"first half left at close", {u"x\xD83D"}, "x\xEF\xBF\xBD"},
      {"a CR before a line feed gets one more", {u"a\r", u"\nb\rc\n"}, "a\r\r\nb\rc\n"},
      {"nothing written", {}, ""},
      // The reader skips a mark at the start, so a text that starts with U+FEFF needs one more.
      {"U+FEFF first gets a mark", {u"\xFEFFx\n"}, "\xEF\xBB\xBF\xEF\xBB\xBFx\n"},
      {"U+FEFF later stays as it is", {u"a", u"\xFEFF"}, "a\xEF\xBB\xBF"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BytesWritten(c.pieces), c.bytes);
  }
}

TEST(StreamWrite, LongOutputGoesThroughTheBufferWhole) {
  std::u16string line(150, u'あ');
  line += u'\n';
  TempFolder folder;
  std::u16string path = folder.WidePathOf("out.txt");
  crt::FILE* file = crt::_wfopen(path.c_str(), u"w");
  ASSERT_NE(file, nullptr);
  for (int i = 0; i < 1000; ++i) {
    crt::fwprintf(file, u"%s", line.c_str());
  }
  // A line is 150 characters of three bytes and a line feed, 451 bytes. The offset has to count
  // what has gone to the file and what still waits in the buffer.
  EXPECT_EQ(crt::ftell(file), 1000L * 451);
  ASSERT_EQ(crt::fclose(file), 0);
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    expected += tapcel::crt::Utf8FromUtf16(line);
  }
  EXPECT_EQ(folder.Read("out.txt"), expected);
}

TEST(StreamWrite, TruncatesAnExistingFile) {
  TempFolder folder;
  std::u16string path = folder.Write("out.txt", "old text that is long\n");
  crt::FILE* file = crt::_wfopen(path.c_str(), u"w");
  ASSERT_NE(file, nullptr);
  // The result counts units formatted: 'n', '=', '7' and the line feed.
  EXPECT_EQ(crt::fwprintf(file, u"n=%d\n", 7), 4);
  EXPECT_EQ(crt::fclose(file), 0);
  EXPECT_EQ(folder.Read("out.txt"), "n=7\n");
}

TEST(StreamWrite, FailuresAreReportedNotFatal) {
  TempFolder folder;
  EXPECT_EQ(crt::_wfopen(folder.WidePathOf("no/such/folder.txt").c_str(), u"w"), nullptr);
  EXPECT_EQ(crt::_wfopen(folder.WidePathOf("").c_str(), u"w"), nullptr);
  EXPECT_EQ(crt::fwprintf(nullptr, u"x"), -1);
  // A device that takes no bytes: the failure shows at the latest when the stream closes.
  crt::FILE* full = crt::_wfopen(u"/dev/full", u"w");
  ASSERT_NE(full, nullptr);
  // The result is not checked, as five bytes fit in the buffer and need not have reached the
  // device yet.
  crt::fwprintf(full, u"%s\n", u"lost");
  EXPECT_EQ(crt::fclose(full), -1);
}

}  // namespace
