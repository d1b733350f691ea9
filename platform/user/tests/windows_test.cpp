// Message order for creation, showing and destruction; stale handles; geometry.
#include <gtest/gtest.h>

#include "platform/user/tests/recorder.h"

using namespace usertest;

namespace {

std::vector<std::string> Names(const std::vector<UINT>& messages) {
  std::vector<std::string> names;
  for (UINT m : messages) {
    names.push_back(Name(m));
  }
  return names;
}

TEST(Windows, CreationAndShowSequence) {
  struct Case {
    const char* what;
    DWORD style;
    std::vector<std::string> expected;
  };
  // WS_VISIBLE alone adds the last three messages. The test neither calls ShowWindow nor pumps, so
  // the whole sequence has to be sent before CreateWindowExW returns.
  const Case cases[] = {
      {"hidden", WS_POPUP, {"WM_NCCREATE", "WM_CREATE", "WM_SIZE", "WM_MOVE"}},
      {"visible",
       WS_POPUP | WS_VISIBLE,
       {"WM_NCCREATE", "WM_CREATE", "WM_SIZE", "WM_MOVE", "WM_SHOWWINDOW", "WM_ACTIVATE",
        "WM_SETFOCUS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    HWND hwnd = CreateRecorded(u"w", c.style, 10, 20, 100, 50);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(Names(TheRecorder().Messages(hwnd)), c.expected);
  }
}

TEST(Windows, DestroyGoesParentFirstThenChildrenThenNcDestroy) {
  Fresh();
  HWND top = CreateRecorded(u"top", WS_POPUP, 0, 0, 100, 100);
  HWND child = CreateRecorded(u"child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 7);
  // Drops the creation messages of both windows, leaving only the destruction to compare.
  TheRecorder().Clear();
  EXPECT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> seen;
  // Reads the raw log because the order across two windows needs the handles. The ignore list does
  // not apply here, so any extra message makes the comparison fail.
  for (const Received& r : TheRecorder().log) {
    seen.emplace_back(r.hwnd, r.message);
  }
  std::vector<std::pair<HWND, UINT>> expected{
      {top, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  // The windows must also have left the window table, not just be marked as destroyed.
  EXPECT_EQ(tapcel::user::CountLiveWindows(), 0);
}

TEST(Windows, StaleHandlesMissHarmlessly) {
  Fresh();
  HWND hwnd = CreateRecorded(u"w", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  // Handles count up in steps of 4 and are not given out again, so the old value cannot name a
  // newer window.
  DestroyWindow(hwnd);
  RECT r{1, 2, 3, 4};
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_FALSE(GetWindowRect(hwnd, &r));
  EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessageW(hwnd, WM_USER, 0, 0));
  EXPECT_FALSE(InvalidateRect(hwnd, nullptr, TRUE));
  EXPECT_EQ(GetDC(hwnd), nullptr);
  EXPECT_EQ(SetFocus(hwnd), nullptr);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE), 0);
  // Handles are even, so that the framework's hwnd | 1 can be told apart.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(hwnd) & 1, 0u);
}

TEST(Windows, GeometryAndLongs) {
  Fresh();
  HWND top = CreateRecorded(u"top", WS_POPUP, 100, 132, 280, 375);
  // The position is relative to the parent's client area. With no frames the child lands at 100 +
  // 5 = 105 and 132 + 6 = 138 on the screen, as checked below.
  HWND child = CreateRecorded(u"c", WS_CHILD | WS_VISIBLE, 5, 6, 20, 10, top, 42);
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.bottom, 132 + 375);
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 105);
  EXPECT_EQ(r.top, 138);
  GetClientRect(child, &r);
  // A client rectangle starts at 0, so right is the width.
  EXPECT_EQ(r.right, 20);
  POINT p{1, 1};
  ClientToScreen(child, &p);
  EXPECT_EQ(p.x, 106);
  // The point (1, 1) of the child became (106, 139) on the screen; taking off the parent's 132
  // leaves a y of 7.
  ScreenToClient(top, &p);
  EXPECT_EQ(p.y, 7);
  EXPECT_EQ(GetDlgCtrlID(child), 42);
  EXPECT_EQ(GetParent(child), top);
  EXPECT_TRUE(IsChild(top, child));
  EXPECT_EQ(GetWindow(top, GW_CHILD), child);
  SetWindowLongPtrW(top, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtrW(top, GWLP_USERDATA), 1234);
  // A position off the screen is kept as given, not moved back to the edge.
  MoveWindow(top, -20, -27, 280, 375, TRUE);
  GetWindowRect(top, &r);
  EXPECT_EQ(r.left, -20);
  EXPECT_EQ(r.top, -27);
  SetWindowTextW(top, u"タイトル");
  WCHAR text[16];
  EXPECT_EQ(GetWindowTextW(top, text, 16), 4);
  EXPECT_EQ(GetWindowTextLengthW(top), 4);
  // The new title has to reach the backend's surface too, not just the window's own text.
  EXPECT_EQ(tapcel::headless::SurfaceTitle(tapcel::user::SurfaceIdOf(top)), u"タイトル");
  EXPECT_EQ(GetWindowTextW(top, text, 3), 2);  // cut to the buffer
}

TEST(Windows, IconsAndCloseDefaults) {
  Fresh();
  HWND hwnd = CreateRecorded(u"w", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  auto icon = reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0x1230));
  SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
  // The big and small icons are kept apart: setting one leaves the other empty.
  EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0), 0);
  // No hook is set, so the message reaches DefWindowProcW, whose answer to WM_CLOSE is to destroy
  // the window.
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(Windows, FindWindowOwnAndForeignAndForeground) {
  Fresh();
  HWND own = CreateRecorded(u"Mine", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  auto foreign = tapcel::headless::AddForeignWindow(u"TAPCELSETTING", u"TapcelSetting");
  EXPECT_EQ(FindWindowW(u"Rec", u"Mine"), own);
  // A null class name matches any class, leaving the title to decide.
  EXPECT_EQ(FindWindowW(nullptr, u"Mine"), own);
  EXPECT_EQ(FindWindowW(u"Rec", u"Other"), nullptr);
  HWND found = FindWindowW(u"TAPCELSETTING", u"TapcelSetting");
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(IsWindow(found));
  // Checked before the call, so that the later check shows it was SetForegroundWindow that raised
  // the window.
  EXPECT_FALSE(tapcel::headless::WasRaised(foreign));
  // The framework's hwnd | 1.
  HWND marked = reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(found) | 1);
  // The marked handle has to reach the same window as the even one.
  EXPECT_TRUE(SetForegroundWindow(marked));
  EXPECT_TRUE(tapcel::headless::WasRaised(foreign));
  // Finding the same foreign window again gives the same handle, not a new one.
  EXPECT_EQ(FindWindowW(u"TAPCELSETTING", u"TapcelSetting"), found);
}

TEST(Windows, MetricsAndIconSize) {
  Fresh(240, 320);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 320);
  EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
  // Changes the large icon metrics, both width and height.
  tapcel::user::SetLargeIconSize(32);
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
  EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
}

}  // namespace

namespace {

// A top-level window far larger than any screen, painted: what a program asked for is kept,
// and the window has no pixels rather than taking all memory (or overflowing at a scale).
void PaintHugeWindow(int scale) {
  SCOPED_TRACE(scale);
  // Installs the layer directly because Fresh takes no scale, so the recorder has to be reset by
  // hand as well.
  tapcel::headless::Install(480 * scale, 640 * scale, scale);
  TheRecorder() = Recorder{};
  // 1 << 29 is 536870912, which makes about 54 trillion pixels even at scale 1.
  HWND hwnd = CreateRecorded(u"huge", WS_POPUP | WS_VISIBLE, 0, 0, 100000, 1 << 29);
  ASSERT_NE(hwnd, nullptr);
  RECT r{};
  GetClientRect(hwnd, &r);
  EXPECT_EQ(r.right, 100000);
  HDC dc = GetDC(hwnd);
  RECT all{0, 0, 100000, 1 << 29};
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // Drawing still has to report success although there is nothing to draw into.
  EXPECT_EQ(FillRect(dc, &all, brush), 1);
  DeleteObject(brush);
  ReleaseDC(hwnd, dc);
  UpdateWindow(hwnd);
  EXPECT_TRUE(DestroyWindow(hwnd));
}

}  // namespace

TEST(Windows, AWindowTooLargeForMemoryHasNoPixelsAtAnyScale) {
  // The height at scale 2 is 2^30, which still fits a signed 32-bit integer; at scale 8 it is
  // 2^32, which does not.
  for (int scale : {1, 2, 8}) {
    PaintHugeWindow(scale);
  }
}
