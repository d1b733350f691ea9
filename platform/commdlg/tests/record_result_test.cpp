/*
 * Drives WriteChosenPath with a table of paths and buffer sizes, then checks the text, offsets and
 * error it leaves in the record. Both buffers are larger than the sizes the record declares and
 * start full of a marker unit, so a write past a declared size shows up as a changed marker. A
 * second test checks which record sizes are accepted.
 */
#include "platform/commdlg/record_result.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace tapcel::commdlg;

namespace {

constexpr char16_t kCanary = 0xCAFE;

TEST(RecordResult, ThePathAndItsOffsetsAndTitleAreWrittenWithinTheBuffers) {
  struct Case {
    std::u16string path;
    DWORD maxFile;
    DWORD maxTitle;
    DWORD error;
    std::u16string title;  // what lpstrFileTitle holds afterwards
    WORD nameOffset;
    WORD extensionOffset;
  };
  // The path has 8 units, so 9 is the smallest buffer that also holds the zero. The last row has
  // no dot, and its extension offset is the path's length, 6.
  const Case cases[] = {
      {u"/a/b.txt", 9, 16, 0, u"b.txt", 3, 5},
      {u"/a/b.txt", 8, 16, FNERR_BUFFERTOOSMALL, u"", 0, 0},  // no room for the zero
      {u"/a/b.txt", 1, 16, FNERR_BUFFERTOOSMALL, u"", 0, 0},
      {u"/a/b.txt", 100, 4, 0, u"b.t", 3, 5},  // the title is cut to its buffer
      {u"/a/b.txt", 100, 1, 0, u"", 3, 5},
      {u"/a/x\U0001F600", 100, 3, 0, u"x", 3, 6},  // never half a surrogate pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxFile * 100 + c.maxTitle);
    std::array<char16_t, 120> file;
    std::array<char16_t, 40> title;
    file.fill(kCanary);
    title.fill(kCanary);
    // The failing rows expect an empty title, which also holds if the call leaves the title
    // untouched.
    title[0] = 0;
    OPENFILENAMEW record{};
    record.lpstrFile = file.data();
    record.nMaxFile = c.maxFile;
    record.lpstrFileTitle = title.data();
    record.nMaxFileTitle = c.maxTitle;
    EXPECT_EQ(WriteChosenPath(record, c.path), c.error);
    EXPECT_TRUE(
        std::all_of(file.begin() + c.maxFile, file.end(), [](char16_t u) { return u == kCanary; }));
    EXPECT_TRUE(std::all_of(title.begin() + c.maxTitle, title.end(),
                            [](char16_t u) { return u == kCanary; }));
    EXPECT_EQ(std::u16string(title.data()), c.title);
    EXPECT_EQ(record.nFileOffset, c.nameOffset);
    EXPECT_EQ(record.nFileExtension, c.extensionOffset);
    if (c.error == 0) {
      EXPECT_EQ(std::u16string(file.data()), c.path);
    } else {
      EXPECT_EQ(file[0], c.path.size() + 1);  // the size needed, in the first character
      EXPECT_TRUE(
          std::all_of(file.begin() + 1, file.end(), [](char16_t u) { return u == kCanary; }));
    }
  }
}

TEST(RecordResult, TheDevicesRecordSizeAndOurOwnAreTaken) {
  EXPECT_TRUE(IsAcceptedRecordSize(76));
  EXPECT_TRUE(IsAcceptedRecordSize(sizeof(OPENFILENAMEW)));
  EXPECT_FALSE(IsAcceptedRecordSize(0));
  // 88 is larger than 76 yet refused, so exceeding an accepted size is not enough.
  EXPECT_FALSE(IsAcceptedRecordSize(88));
}

}  // namespace
