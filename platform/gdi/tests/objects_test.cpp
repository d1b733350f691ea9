// The object table: handles, selection, deletion rules and live counts.
#include <gtest/gtest.h>

#include "platform/base/layer_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/testing.h"

namespace {

using tapcel::gdi::CountLiveObjects;
using tapcel::gdi::testing::MemoryCanvas;

// Resetting before and after each test keeps handles left by one test out of the next one's live
// counts, which the tests expect to end at zero.
class GdiObjects : public ::testing::Test {
 protected:
  void SetUp() override { tapcel::Layer().Reset(); }
  void TearDown() override { tapcel::Layer().Reset(); }
};

// Adds up all six kinds, so a single comparison shows a leak of any of them.
int Total(const tapcel::gdi::LiveObjects& live) {
  return live.deviceContexts + live.bitmaps + live.brushes + live.fonts + live.icons +
         live.imageLists;
}

// Three sorts of bad handle go through the same calls: one deleted earlier, one of another kind,
// and null. Each call must return its own failure value and leave the real bitmap untouched.
TEST_F(GdiObjects, StaleNullAndWrongKindHandlesFailCleanly) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  ASSERT_TRUE(DeleteObject(brush));
  // The bitmap outlives the DC it was created from; only the DC's handle goes stale here.
  ASSERT_TRUE(DeleteDC(dc));
  RECT r{0, 0, 2, 2};
  HDC staleDc = dc;
  // A DC handle passed where a bitmap is expected, and the other way round.
  HDC bitmapAsDc = reinterpret_cast<HDC>(bitmap);
  // The casts change only the static type. The value is still the bitmap's handle, so the kind has
  // to be checked when the handle is looked up.
  HICON bitmapAsIcon = reinterpret_cast<HICON>(bitmap);
  HIMAGELIST bitmapAsList = reinterpret_cast<HIMAGELIST>(bitmap);
  for (HDC bad : {staleDc, bitmapAsDc, static_cast<HDC>(nullptr)}) {
    EXPECT_EQ(FillRect(bad, &r, GetSysColorBrush(COLOR_BTNFACE)), 0);
    EXPECT_FALSE(DrawEdge(bad, &r, EDGE_RAISED, BF_RECT));
    EXPECT_EQ(GetPixel(bad, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(bad, 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(DrawTextW(bad, u"x", -1, &r, 0), 0);
    EXPECT_FALSE(BitBlt(bad, 0, 0, 1, 1, bad, 0, 0, SRCCOPY));
    // The bitmap is a valid handle here, so the failure must come from the DC. It must not end up
    // selected either, or the DeleteObject near the end would be refused.
    EXPECT_EQ(SelectObject(bad, bitmap), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(bad, 2, 2), nullptr);
    EXPECT_FALSE(DeleteDC(bad));
    EXPECT_EQ(SetBkMode(bad, TRANSPARENT), 0);
  }
  EXPECT_FALSE(DeleteObject(brush));  // already gone
  // The wrong destroy functions must fail without freeing the bitmap; that its deletion succeeds
  // below proves they did.
  EXPECT_FALSE(DestroyIcon(bitmapAsIcon));
  EXPECT_FALSE(ImageList_Destroy(bitmapAsList));
  EXPECT_EQ(ImageList_GetImageCount(bitmapAsList), 0);
  EXPECT_FALSE(DeleteObject(nullptr));
  // A made-up value that no create call in this test returned.
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(std::uintptr_t{0x12345678})));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(Total(CountLiveObjects()), 0);
}

// Callers restore a DC by selecting back what SelectObject returned, so each kind needs its own
// previous object: selecting a brush must not return the bitmap.
TEST_F(GdiObjects, SelectObjectReturnsThePreviousObjectOfItsKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP first = CreateCompatibleBitmap(dc, 2, 2);
  HBITMAP second = CreateCompatibleBitmap(dc, 3, 3);
  HGDIOBJ defaultBitmap = SelectObject(dc, first);
  ASSERT_NE(defaultBitmap, nullptr);  // the 1 x 1 bitmap every memory DC starts with
  EXPECT_EQ(SelectObject(dc, second), first);
  // Putting the default bitmap back releases the second one, just as selecting the second released
  // the first.
  EXPECT_EQ(SelectObject(dc, defaultBitmap), second);

  HBRUSH brush = CreateSolidBrush(0);
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  LOGFONTW font{};
  font.lfHeight = -16;
  HFONT hfont = CreateFontIndirectW(&font);
  EXPECT_EQ(SelectObject(dc, hfont), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), hfont);

  // The brush is still selected at this point. Deleting the DC releases it, after which all four
  // objects can be deleted.
  EXPECT_TRUE(DeleteDC(dc));
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(first), static_cast<HGDIOBJ>(second),
                         static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(hfont)}) {
    EXPECT_TRUE(DeleteObject(object));
  }
  EXPECT_EQ(Total(CountLiveObjects()), 0);
}

// While a bitmap is selected, both deleting it and selecting it into another DC are refused, and
// the refusals change nothing.
TEST_F(GdiObjects, ABitmapStillSelectedCannotBeDeletedAndSitsInOneDcOnly) {
  HDC dc = CreateCompatibleDC(nullptr);
  HDC other = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
  SelectObject(dc, bitmap);
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(SelectObject(other, bitmap), nullptr);
  // The refused deletion left the bitmap alive. The two DCs' own default bitmaps are not counted,
  // or this would be more than 1.
  EXPECT_EQ(CountLiveObjects().bitmaps, 1);
  // Deleting the DC lets the bitmap go, which is the order the launcher's paint uses.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_NE(SelectObject(other, bitmap), nullptr);
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(Total(CountLiveObjects()), 0);
}

// Deleting a stock object reports success but does nothing: the same handle comes back afterwards
// and still paints.
TEST_F(GdiObjects, StockObjectsAreSharedUncountedAndSurviveDeletion) {
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
  EXPECT_TRUE(DeleteObject(white));
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  // The flag marks the value as a colour index and is ignored in the lookup, so both spellings
  // share one brush.
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE | SYS_COLOR_INDEX_FLAG), face);
  EXPECT_EQ(GetSysColorBrush(99), nullptr);
  EXPECT_EQ(GetStockObject(9999), nullptr);
  EXPECT_EQ(Total(CountLiveObjects()), 0);
  MemoryCanvas canvas(3, 3);
  RECT all{0, 0, 3, 3};
  FillRect(canvas.dc(), &all, reinterpret_cast<HBRUSH>(white));
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
}

// The launcher's paint of one cell and its number label creates and releases everything.
TEST_F(GdiObjects, OneLauncherCellPaintLeavesNothingAlive) {
  // The test holds its own reference to the surface so that it can read the pixels once painting
  // is over.
  auto window = std::make_shared<tapcel::Surface>(280, 375);
  HDC paint = tapcel::gdi::CreateSurfaceDC(window, POINT{0, 0}, RECT{0, 0, 280, 375});
  HIMAGELIST list = ImageList_Create(64, 64, ILC_MASK, 0, 0);
  std::vector<std::uint32_t> red(64 * 64, 0xFFFF0000u);
  HICON icon = tapcel::gdi::CreateIconFromArgb(64, 64, red.data());
  int index = ImageList_ReplaceIcon(list, -1, icon);
  DestroyIcon(icon);
  // Taken after the icon is destroyed, so it counts just the paint DC and the image list, whose
  // copy of the image lives on.
  auto before = CountLiveObjects();

  HDC cell = CreateCompatibleDC(paint);
  HBITMAP cellBitmap = CreateCompatibleBitmap(paint, 80, 80);
  SelectObject(cell, cellBitmap);
  HBRUSH brush = CreateSolidBrush(RGB(255, 255, 0));
  RECT r{0, 0, 80, 80};
  FillRect(cell, &r, brush);
  DrawEdge(cell, &r, EDGE_SUNKEN, BF_RECT);
  DeleteObject(brush);
  ImageList_Draw(list, index, cell, 8, 8, ILD_TRANSPARENT);
  // Doubles the cell's upper left 40 x 40 pixels, so the icon drawn at (8,8) starts at (16,16)
  // within the target.
  StretchBlt(paint, 10, 30, 80, 80, cell, 0, 0, 40, 40, SRCCOPY);
  // The DC goes first: its bitmap is still selected, and DeleteObject would refuse it.
  DeleteDC(cell);
  DeleteObject(cellBitmap);

  HDC label = CreateCompatibleDC(paint);
  HBITMAP labelBitmap = CreateCompatibleBitmap(paint, 80, 20);
  SelectObject(label, labelBitmap);
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE | SYS_COLOR_INDEX_FLAG));
  RECT l{0, 0, 80, 20};
  FillRect(label, &l, face);
  SetBkMode(label, TRANSPARENT);
  DrawTextW(label, u"1", -1, &l, DT_VCENTER | DT_SINGLELINE);
  // Covers window rows 10 to 29 and so stays clear of the cell, which starts at row 30.
  BitBlt(paint, 10, 10, 77, 20, label, 0, 0, SRCCOPY);
  DeleteDC(label);
  DeleteObject(face);
  DeleteObject(labelBitmap);

  auto after = CountLiveObjects();
  EXPECT_EQ(Total(after), Total(before));
  EXPECT_EQ(after.imageLists, 1);
  EXPECT_EQ(after.deviceContexts, 1);
  // The pieces really reached the window: the yellow cell fill and the icon, doubled.
  EXPECT_EQ(tapcel::gdi::testing::SurfaceColor(*window, 10 + 40, 30 + 10), RGB(255, 255, 0));
  // Window (26,46) is cell pixel (8,8), the icon's first. The yellow point above, window (50,40),
  // is cell pixel (20,5), above the icon but inside the edge.
  EXPECT_EQ(tapcel::gdi::testing::SurfaceColor(*window, 10 + 16, 30 + 16), RGB(255, 0, 0));
  ImageList_Destroy(list);
  DeleteDC(paint);
  EXPECT_EQ(Total(CountLiveObjects()), 0);
}

// A negative side or an enormous one is refused, while 0 x 0 is valid and gives a 1 x 1 bitmap.
// 100000 x 100000 is ten thousand million pixels, more than 32 bits can count.
TEST_F(GdiObjects, BitmapSizesOutsideTheRangeAreRefused) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, -1, 5), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 100000, 100000), nullptr);
  HBITMAP empty = CreateCompatibleBitmap(dc, 0, 0);  // the platform's 1 x 1
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(tapcel::gdi::BitmapSurface(empty)->width, 1);
  DeleteObject(empty);
  DeleteDC(dc);
}

}  // namespace
