/*
 * Checks that CDC::FillSolidRect fills exactly its rectangle, creates no brush, keeps the
 * background colour and ignores a detached CDC. The fixture draws into a memory bitmap on the
 * headless backend, and the tests read single pixels back.
 */
#include <gtest/gtest.h>

#include "platform/backend/headless/headless.h"
#include "platform/mfc/afxwin.h"

namespace {

// A memory device context with a 10 x 10 bitmap selected, released at the end.
class MemoryDcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tapcel::headless::Install();
    dc.Attach(::CreateCompatibleDC(nullptr));
    bitmap = ::CreateCompatibleBitmap(dc.m_hDC, 10, 10);
    previous = dc.SelectObject(bitmap);
  }
  void TearDown() override {
    // The old bitmap goes back in first, because a bitmap still selected into a device context
    // cannot be deleted.
    dc.SelectObject(previous);
    dc.DeleteDC();
    ::DeleteObject(bitmap);
  }

  CDC dc;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
};

TEST_F(MemoryDcTest, FillSolidRectFillsWithoutAnObjectAndKeepsTheBackgroundColour) {
  dc.SetBkColor(RGB(1, 2, 3));
  tapcel::gdi::LiveObjects madeBefore = tapcel::gdi::CountCreatedObjects();
  dc.FillSolidRect(2, 3, 4, 5, RGB(200, 100, 50));
  tapcel::gdi::LiveObjects madeAfter = tapcel::gdi::CountCreatedObjects();
  EXPECT_EQ(madeAfter.brushes, madeBefore.brushes);
  EXPECT_EQ(::GetPixel(dc.m_hDC, 2, 3), RGB(200, 100, 50));
  // Columns 2 to 5 and rows 3 to 7 are filled, so this is the last pixel inside.
  EXPECT_EQ(::GetPixel(dc.m_hDC, 5, 7), RGB(200, 100, 50));
  EXPECT_NE(::GetPixel(dc.m_hDC, 6, 7), RGB(200, 100, 50));  // right and bottom are outside
  EXPECT_NE(::GetPixel(dc.m_hDC, 5, 8), RGB(200, 100, 50));
  // SetBkColor returns the colour it replaces, which shows what the fill left behind.
  EXPECT_EQ(dc.SetBkColor(0), RGB(1, 2, 3));
}

TEST(CdcTest, FillSolidRectWithoutADeviceContextDoesNothing) {
  tapcel::headless::Install();
  CDC detached;
  detached.FillSolidRect(0, 0, 4, 4, RGB(1, 1, 1));
  detached.FillSolidRect(nullptr, RGB(1, 1, 1));
  EXPECT_EQ(detached.m_hDC, nullptr);
}

}  // namespace
