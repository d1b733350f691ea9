/*
 * Checks the reading half of the streams on small files whose bytes each test writes itself. The
 * decoding tests collect the pieces fgetws gives through ReadPieces and compare them with the
 * expected units; the others open a stream of their own to look at offsets, seeks, zero units and
 * refused calls. Expected texts count in UTF-16 units, while offsets count in bytes of the file,
 * the byte order mark included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/tests/hostile_files.h"
#include "platform/crt/crt.h"
#include "platform/crt/tests/temp_folder.h"

namespace {

// Every piece that fgetws hands out with this bound, until it gives null.
std::vector<std::u16string> ReadPieces(const std::u16string& path, int bound) {
  // The bound has to be at least 2: below that fgetws gives null at once, with the text still
  // unread.
  std::vector<std::u16string> pieces;
  crt::FILE* file = crt::_wfopen(path.c_str(), u"r");
  if (!file) {
    return pieces;
  }
  std::vector<char16_t> buf(static_cast<std::size_t>(bound));
  while (crt::fgetws(buf.data(), bound, file)) {
    pieces.emplace_back(buf.data());
  }
  // Null must have come from the end of the file and not from a refused call.
  EXPECT_TRUE(crt::feof(file));
  crt::fclose(file);
  return pieces;
}

// One file and the pieces it must fall into; what names the case when a check fails.
struct ReadCase {
  const char* what;
  std::string bytes;
  int bound;
  std::vector<std::u16string> pieces;
};

TEST(StreamRead, DecodesEachEncodingIntoLinesOfUnits) {
  // The bound includes the terminator, so 3 leaves two units: "ab", CR LF, "c" comes as "ab", a
  // line feed, then "c". A CR LF needs just one free unit, as it is stored as one. Among
  // ill-formed bytes, E3 81 is a good beginning and gives one U+FFFD, while in C0 AF, ED A0 80 and
  // F4 90 80 80 no two bytes belong together, so there is one for each byte. Strings with zero
  // bytes carry their length, since the literal alone would end at the first zero.
  const ReadCase cases[] = {
      {"plain UTF-8, last line without LF", "a=1\nb\n\nc", 200, {u"a=1\n", u"b\n", u"\n", u"c"}},
      {"empty file", "", 200, {}},
      {"CR LF reads as LF, a lone CR stays", "x\r\ny\r\r\nz\r", 200, {u"x\n", u"y\r\n", u"z\r"}},
      {"CR LF cut by the bound still ends the line", "ab\r\nc", 3, {u"ab", u"\n", u"c"}},
      {"CR LF at the bound's last unit", "a\r\nb", 3, {u"a\n", u"b"}},
      {"UTF-16LE CR LF", std::string("\xFF\xFEx\0\r\0\n\0", 8), 200, {u"x\n"}},
      {"UTF-16BE CR LF", std::string("\xFE\xFF\0x\0\r\0\n", 8), 200, {u"x\n"}},
      {"UTF-8 BOM is skipped",
       "\xEF\xBB\xBFname=\xE3\x83\xA1\xE3\x83\xA2\n",
       200,
       {u"name=メモ\n"}},
      {"BOM only", "\xEF\xBB\xBF", 200, {}},
      {"UTF-16LE with BOM", std::string("\xFF\xFEn\0=\0\xE1\x30\n\0", 10), 200, {u"n=メ\n"}},
      {"UTF-16BE with BOM",
       std::string("\xFE\xFF\0n\0=\x30\xE1\0\n\0z", 12),
       200,
       {u"n=メ\n", u"z"}},
      {"UTF-16LE odd last byte",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       200,
       {u"a\xFFFD"}},
      {"non-BMP becomes a pair", "\xF0\x9F\x98\x80!\n", 200, {u"\xD83D\xDE00!\n"}},
      {"stray and cut bytes read as U+FFFD, the line stays",
       "a\xFF"
       "b\n\xE3\x81\nc\n",
       200,
       {u"a\xFFFD"
        u"b\n",
        u"\xFFFD\n", u"c\n"}},
      {"overlong form and encoded surrogate",
       "\xC0\xAF|\xED\xA0\x80|\xF4\x90\x80\x80\n",
       200,
       {u"\xFFFD\xFFFD|\xFFFD\xFFFD\xFFFD|\xFFFD\xFFFD\xFFFD\xFFFD\n"}},
      {"bound cuts a long line into pieces", "abcde\nf", 3, {u"ab", u"cd", u"e\n", u"f"}},
      {"a pair meeting one unit of room is split across reads",
       "a\xF0\x9F\x98\x80"
       "b",
       2,
       {u"a", u"\xD83D", u"\xDE00", u"b"}},
  };
  // One folder serves all the cases, as each write replaces in.txt.
  TempFolder folder;
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadPieces(folder.Write("in.txt", c.bytes), c.bound), c.pieces);
  }
}

TEST(StreamRead, CharactersAcrossTheBufferEdgeDecodeWhole) {
  // Three-byte characters do not line up with a 64 KiB buffer, so some straddle its edge.
  std::string bytes;
  std::u16string expected;
  // Each round adds 3 + 4 + 1 = 8 bytes, 240000 in all, so the text is more than three times the
  // size of the stream's buffer.
  for (int i = 0; i < 30000; ++i) {
    bytes += "\xE3\x81\x82\xF0\x9F\x98\x80\n";
    expected += u"あ\xD83D\xDE00\n";
  }
  TempFolder folder;
  std::u16string joined;
  // A round is four units long, well within the bound, so each piece is a whole line.
  for (const std::u16string& piece : ReadPieces(folder.Write("big.txt", bytes), 200)) {
    joined += piece;
  }
  EXPECT_EQ(joined, expected);
}

TEST(StreamRead, TellGivesTheByteOffsetOfTheNextLine) {
  TempFolder folder;
  std::u16string path = folder.Write("in.txt",
                                     "\xEF\xBB\xBF"
                                     "ab\n\xE3\x81\x82\nz");
  crt::FILE* file = crt::_wfopen(path.c_str(), u"r");
  ASSERT_NE(file, nullptr);
  char16_t buf[200];
  std::vector<long> offsets;
  while (crt::fgetws(buf, 200, file)) {
    offsets.push_back(crt::ftell(file));
  }
  crt::fclose(file);
  EXPECT_EQ(offsets, (std::vector<long>{6, 10, 11}));
}

// A rewind reads the text again, never its byte order mark as a character: a seek into the
// mark lands at the text's start.
TEST(StreamRead, SeekToTheStartReadsTheSameTextAgain) {
  // The offset is where the seek goes, and units is what must be read from there to the end.
  struct SeekCase {
    const char* what;
    std::string bytes;
    long offset;
    std::u16string units;
  };
  // Offset 2 lies inside the three-byte mark and is moved on to the 'x' at 3; offset 4 is past the
  // mark and is taken as given, so only 'y' is left. The UTF-16BE text holds a zero unit, so it is
  // compared by length.
  const SeekCase cases[] = {
      {"UTF-16BE", std::string("\xFE\xFF\x1E\0\0\0\0\x09", 8), 0,
       std::u16string(u"\x1E00\0\x09", 3)},
      {"UTF-16LE",
       std::string("\xFF\xFE"
                   "a\0b\0",
                   6),
       0, u"ab"},
      {"UTF-8 BOM", "\xEF\xBB\xBFxy", 0, u"xy"},
      {"into the UTF-8 BOM", "\xEF\xBB\xBFxy", 2, u"xy"},
      {"no BOM", "xy", 0, u"xy"},
      {"past the BOM", "\xEF\xBB\xBFxy", 4, u"y"},
  };
  TempFolder folder;
  for (const SeekCase& c : cases) {
    crt::FILE* file = crt::_wfopen(folder.Write("in.txt", c.bytes).c_str(), u"rb");
    ASSERT_NE(file, nullptr) << c.what;
    char16_t buf[8];
    // Eight units are more than any of these files holds, so this read meets the end, and the seek
    // has to make the stream readable again.
    crt::ReadUnits(file, buf, 8);
    ASSERT_EQ(crt::fseek(file, c.offset, 0), 0) << c.what;
    const std::size_t again = crt::ReadUnits(file, buf, 8);
    EXPECT_EQ(std::u16string(buf, again), c.units) << c.what;
    crt::fclose(file);
  }
}

TEST(StreamRead, ReadUnitsKeepsZeroUnits) {
  TempFolder folder;
  // The length is given because the literal would otherwise stop at its zero byte.
  std::u16string path = folder.Write("in.txt", std::string("a\0b\n", 4));
  crt::FILE* file = crt::_wfopen(path.c_str(), u"r");
  ASSERT_NE(file, nullptr);
  char16_t buf[8];
  ASSERT_EQ(crt::ReadUnits(file, buf, 8), 4u);
  EXPECT_EQ(std::u16string(buf, 4), std::u16string(u"a\0b\n", 4));
  // Nothing left is told by a count of 0, since a zero unit in the buffer is ordinary text here.
  EXPECT_EQ(crt::ReadUnits(file, buf, 8), 0u);
  crt::fclose(file);
}

// The same bytes opened with "r" would read as two units, without the CR.
TEST(StreamRead, BinaryModeKeepsCarriageReturns) {
  TempFolder folder;
  std::u16string path = folder.Write("in.txt", "a\r\n");
  crt::FILE* file = crt::_wfopen(path.c_str(), u"rb");
  ASSERT_NE(file, nullptr);
  char16_t buf[8];
  ASSERT_EQ(crt::ReadUnits(file, buf, 8), 3u);
  EXPECT_EQ(std::u16string(buf, 3), u"a\r\n");
  crt::fclose(file);
}

TEST(StreamRead, BadOpensAndCallsGiveNullNotACrash) {
  TempFolder folder;
  std::u16string file = folder.Write("in.txt", "x\n");
  EXPECT_EQ(crt::_wfopen(folder.WidePathOf("missing.txt").c_str(), u"r"), nullptr);
  EXPECT_EQ(crt::_wfopen(folder.WidePathOf("").c_str(), u"r"), nullptr);  // the folder itself
  EXPECT_EQ(crt::_wfopen(u"", u"r"), nullptr);
  EXPECT_EQ(crt::_wfopen(nullptr, u"r"), nullptr);
  // Appending and updating are not supported, and a mode has to match as a whole: "rw" is refused
  // though it starts with 'r'.
  for (const char16_t* mode : {u"", u"a", u"r+", u"rw", u"x"}) {
    EXPECT_EQ(crt::_wfopen(file.c_str(), mode), nullptr);
  }
  char16_t buf[4];
  EXPECT_EQ(crt::fgetws(buf, 4, nullptr), nullptr);
  EXPECT_EQ(crt::fclose(nullptr), -1);
  crt::FILE* stream = crt::_wfopen(file.c_str(), u"rt");
  ASSERT_NE(stream, nullptr);
  // A bound of 1 has room for the terminator only.
  EXPECT_EQ(crt::fgetws(buf, 1, stream), nullptr);
  EXPECT_EQ(crt::fwprintf(stream, u"no"), -1);  // opened for reading
  // The two refused calls before this one have not spoiled the stream, which still reads.
  EXPECT_EQ(crt::fgetws(buf, 4, stream), buf);
  EXPECT_EQ(crt::fclose(stream), 0);
}

// A FIFO would hold the open until its other end came, for reading and for writing alike, and
// a device never ends: neither opens for reading, and a FIFO not for writing, at once.
TEST(StreamRead, FifosAndDevicesDoNotOpen) {
  using tapcel::testing::Hostile;
  TempFolder folder;
  const std::string path = folder.PathOf("list.ini");
  for (const Hostile kind : {Hostile::Fifo, Hostile::DevZeroLink}) {
    SCOPED_TRACE(tapcel::testing::HostileName(kind));
    tapcel::testing::MakeHostile(path, kind, 0);
    for (const char16_t* mode : {u"r", u"rb"}) {
      EXPECT_EQ(crt::_wfopen(folder.WidePathOf("list.ini").c_str(), mode), nullptr);
    }
  }
  // For writing only the FIFO is tried: a device may be opened then, as the writing tests do with
  // /dev/full.
  tapcel::testing::MakeHostile(path, Hostile::Fifo, 0);
  EXPECT_EQ(crt::_wfopen(folder.WidePathOf("list.ini").c_str(), u"w"), nullptr);
}

}  // namespace
