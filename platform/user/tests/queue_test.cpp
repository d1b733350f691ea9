// The queue: posted messages and input in order, WM_PAINT only when nothing else waits, key
// message bits, text from TranslateMessage, the soft-key footer's F1 and F2, presenting.
#include <gtest/gtest.h>

#include "platform/base/idle_work.h"

#include "platform/user/tests/recorder.h"

using namespace usertest;
namespace headless = tapcel::headless;

namespace {

// The window wants painting from the moment it is shown, before either message is posted, yet its
// WM_PAINT comes last. The test peeks by hand to record that order.
TEST(Queue, PaintComesOnlyWhenTheQueueIsEmpty) {
  Fresh();
  HWND hwnd = CreateRecorded(u"w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  PostMessageW(hwnd, WM_USER + 1, 0, 0);
  PostMessageW(hwnd, WM_USER + 2, 0, 0);
  MSG msg;
  std::vector<UINT> order;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT}));
  // Validated by DefWindowProc's BeginPaint: no second WM_PAINT.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  InvalidateRect(hwnd, nullptr, FALSE);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  // A waiting WM_PAINT stands for a region still to be painted, not for an entry in the queue.
  // Validating the window therefore withdraws it, though the peek before had already shown it.
  ValidateRect(hwnd, nullptr);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST(Queue, QuitEndsGetMessageAfterPostedMessages) {
  Fresh();
  HWND hwnd = CreateRecorded(u"w", WS_POPUP, 0, 0, 50, 50);
  PostMessageW(hwnd, WM_USER, 0, 0);
  PostQuitMessage(3);
  MSG msg;
  EXPECT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  // GetMessageW returns zero for WM_QUIT but still fills in the message, which is how the exit
  // code 3 can be read from wParam.
  EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

// Work put off until the next wait runs after what the queue held and after the present, once.
TEST(Queue, ATaskForTheNextWaitRunsWhenTheQueueIsEmptyAndOnlyOnce) {
  Fresh();
  HWND hwnd = CreateRecorded(u"w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  int runs = 0;
  std::uint32_t shownWhenRun = 0;
  // The task holds references to the test's locals, so it has to run before the test returns; the
  // second message loop below sees to that.
  tapcel::base::AtNextIdle([&] {
    ++runs;
    shownWhenRun = headless::ScreenPixel(10, 10);
  });
  PostMessageW(hwnd, WM_USER, 0, 0);
  // Called when the loop has run out of messages. The first call posts the quit and returns true
  // to say there is more to take; without it the second loop would have no end.
  headless::SetIdleCallback([calls = 0]() mutable {
    if (calls++ > 0) {
      return false;
    }
    PostQuitMessage(0);
    return true;
  });
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  EXPECT_EQ(runs, 0) << "the queue still held a message";
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(runs, 1);
  // The pixel lies inside the window, whose background is white. Had the task run before the
  // present, the desktop's colour would have been read instead.
  EXPECT_EQ(shownWhenRun, 0x00FFFFFFu) << "the window was presented before the task ran";
}

TEST(Queue, KeyMessageBitsAndText) {
  Fresh();
  HWND hwnd = CreateRecorded(u"w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  Pump();
  TheRecorder().Clear();
  headless::InjectKey('A', true);
  headless::InjectChar(u'a');
  // The third argument marks a repeat of a key that is already down. No character is injected with
  // it, so a second WM_CHAR is not expected.
  headless::InjectKey('A', true, true);
  headless::InjectKey('A', false);
  Pump();
  struct Expected {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // The low bits hold a repeat count of 1. Bit 30 says the key was down before the message, so it
  // is set for the repeat and the release, and bit 31 marks the release.
  const Expected expected[] = {
      {WM_KEYDOWN, 'A', 1},
      {WM_CHAR, u'a', 1},
      {WM_KEYDOWN, 'A', 1 | (LPARAM{1} << 30)},
      {WM_KEYUP, 'A', 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31)},
  };
  std::vector<Received> keys;
  for (const Received& r : TheRecorder().log) {
    if (r.message == WM_KEYDOWN || r.message == WM_KEYUP || r.message == WM_CHAR) {
      keys.push_back(r);
    }
  }
  ASSERT_EQ(keys.size(), std::size(expected));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(keys[i].hwnd, hwnd);
    EXPECT_EQ(keys[i].message, expected[i].message);
    EXPECT_EQ(keys[i].wParam, expected[i].wParam);
    EXPECT_EQ(keys[i].lParam, expected[i].lParam);
  }
}

TEST(Queue, ShiftStateFollowsTheMessageTaken) {
  Fresh();
  CreateRecorded(u"w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  Pump();
  std::vector<bool> shiftSeen;
  // Returning false lets the message go on to its normal handling; the hook just looks at the key
  // state while the Tab is being delivered.
  TheRecorder().hook = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
    if (message == WM_KEYDOWN && wParam == VK_TAB) {
      shiftSeen.push_back(GetKeyState(VK_SHIFT) < 0);
    }
    return false;
  };
  // The five events are injected before any is taken. Shift is up again by the time Pump starts,
  // so a state that followed the injection would read false for the second Tab too.
  headless::InjectKey(VK_TAB, true);
  headless::InjectKey(VK_SHIFT, true);
  headless::InjectKey(VK_TAB, true, false, tapcel::backend::kShift);
  headless::InjectKey(VK_SHIFT, false);
  headless::InjectKey(VK_TAB, true);
  Pump();
  EXPECT_EQ(shiftSeen, (std::vector<bool>{false, true, false}));
}

TEST(Queue, SoftKeysGoToTheFooterWhereverTheFocusIs) {
  Fresh();
  HWND top = CreateRecorded(u"top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
  HWND child = CreateRecorded(u"child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top, 5);
  HWND footer = CreateRecorded(u"footer", WS_POPUP, 0, 0, 0, 0, top);
  // The footer is created with no size of its own. Attaching it makes it a strip 26 pixels high,
  // as wide as the window and directly below its client area.
  ASSERT_TRUE(tapcel::user::AttachFooter(top, footer, 26));
  // SW_SHOWNA shows the strip without activating it, so the focus stays free for the child.
  ShowWindow(footer, SW_SHOWNA);
  SetFocus(child);
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r.bottom - r.top, 126);  // the window rectangle takes in the strip
  GetClientRect(top, &r);
  EXPECT_EQ(r.bottom, 100);
  GetWindowRect(footer, &r);
  EXPECT_EQ(r.top, 100);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(tapcel::user::FooterOf(child), footer);
  Pump();
  struct Case {
    int vk;
    HWND expected;
  };
  // F1 and F2 go to the footer although the child has the focus, while other keys reach the child
  // as usual.
  const Case cases[] = {{VK_F1, footer}, {VK_F2, footer}, {VK_F3, child}, {VK_RETURN, child}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    TheRecorder().Clear();
    headless::InjectKey(c.vk, true);
    Pump();
    // Exactly one message may arrive for a key press, which also rules out a copy sent to the
    // focus window.
    ASSERT_EQ(TheRecorder().log.size(), 1u);
    EXPECT_EQ(TheRecorder().log[0].hwnd, c.expected);
  }
  // A click in the strip reaches the footer, in its own coordinates, and leaves the focus.
  TheRecorder().Clear();
  headless::InjectClick(30, 110);
  Pump();
  auto messages = TheRecorder().Messages(footer);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], static_cast<UINT>(WM_LBUTTONDOWN));
  // The strip begins at y = 100, so the screen's 110 becomes 10 in the footer's own coordinates.
  EXPECT_EQ(TheRecorder().log[0].lParam, MAKELPARAM(30, 10));
  EXPECT_EQ(GetFocus(), child);
  // The footer refuses the focus even when asked directly, and the call answers null.
  EXPECT_EQ(SetFocus(footer), nullptr);
}

// Sizes given to MoveWindow are the client's, the strip hangs below; a default-sized window
// keeps the device's working height with its strip, so the settings editor's shrink round trip
// holds.
TEST(Queue, FooterStripAndWindowSizes) {
  struct Case {
    const char* what;
    int width;
    int height;
    int clientHeight;
    int windowHeight;
  };
  // The strip is added to an explicit height, 375 + 26 = 401, but taken out of a default one, 294
  // - 26 = 268.
  const Case cases[] = {{"explicit size", 280, 375, 375, 401},
                        {"default size", CW_USEDEFAULT, CW_USEDEFAULT, 268, 294}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh(480, 640);
    HWND top = CreateRecorded(u"top", WS_POPUP | WS_VISIBLE, CW_USEDEFAULT, 0, c.width, c.height);
    HWND footer = CreateRecorded(u"footer", WS_POPUP, 0, 0, 0, 0, top);
    ASSERT_TRUE(tapcel::user::AttachFooter(top, footer, 26));
    RECT client;
    RECT window;
    GetClientRect(top, &client);
    GetWindowRect(top, &window);
    EXPECT_EQ(client.bottom, c.clientHeight);
    EXPECT_EQ(window.bottom - window.top, c.windowHeight);
    RECT bar;
    GetWindowRect(footer, &bar);
    // The height passed is the window's less the strip's, for example 401 - 26 = 375, since
    // MoveWindow takes the client height. Passing the full 401 would make the window 26 pixels
    // taller with every round trip.
    MoveWindow(top, window.left, window.top, window.right - window.left,
               window.bottom - window.top - (bar.bottom - bar.top), FALSE);
    GetClientRect(top, &client);
    EXPECT_EQ(client.bottom, c.clientHeight);
  }
}

TEST(Queue, PaintedPixelsReachTheScreen) {
  Fresh();
  // Set before the windows exist so that their first WM_PAINT already comes here. Returning true
  // replaces the default handling, so the hook must call BeginPaint itself; that validates the
  // window, and without it WM_PAINT would keep coming.
  TheRecorder().hook = [](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message != WM_PAINT) {
      return false;
    }
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT r{0, 0, 10, 10};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(hdc, &r, red);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    return true;
  };
  HWND top = CreateRecorded(u"top", WS_POPUP | WS_VISIBLE, 100, 132, 50, 50);
  HWND child = CreateRecorded(u"c", WS_CHILD | WS_VISIBLE, 20, 20, 20, 20, top, 1);
  (void)child;
  Pump();
  // ScreenPixel has red in its high byte, 0xFF0000, whereas RGB(255, 0, 0) keeps red in the low
  // one. The child starts at 120,152, so 125,157 is inside its square and 115,147 is outside both.
  EXPECT_EQ(headless::ScreenPixel(100, 132), 0xFF0000u);  // the top-level's square
  EXPECT_EQ(headless::ScreenPixel(125, 157), 0xFF0000u);  // the child's, painted after
  EXPECT_EQ(headless::ScreenPixel(115, 147), 0xFFFFFFu);  // the white class brush
  EXPECT_EQ(headless::ScreenPixel(99, 132), 0u);          // the desktop
  // Every BeginPaint was matched by an EndPaint, so no device context is left over.
  EXPECT_EQ(tapcel::gdi::CountLiveObjects().deviceContexts, 0);
  // The recorder is shared between tests, so the hook is taken out before the next one uses it.
  TheRecorder().hook = nullptr;
}

// A window's first frame comes with its soft-key strip painted: the strip lives in the
// window's surface, so UpdateWindow paints it before presenting.
TEST(Queue, UpdateWindowPresentsTheFooterPainted) {
  Fresh();
  TheRecorder().hook = [](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message != WM_PAINT) {
      return false;
    }
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT r{0, 0, 10, 5};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(hdc, &r, red);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    return true;
  };
  HWND top = CreateRecorded(u"top", WS_POPUP | WS_VISIBLE, 100, 132, 50, 50);
  HWND footer = CreateRecorded(u"footer", WS_POPUP, 0, 0, 0, 0, top);
  ASSERT_TRUE(tapcel::user::AttachFooter(top, footer, 10));
  ShowWindow(footer, SW_SHOWNA);
  // No Pump follows, so both squares must already be on the screen when this call returns. The
  // strip starts right below the 50-pixel client area, at 132 + 50 = 182.
  UpdateWindow(top);
  EXPECT_EQ(headless::ScreenPixel(100, 132), 0xFF0000u);  // the window's square
  EXPECT_EQ(headless::ScreenPixel(100, 182), 0xFF0000u);  // the strip's, in the same frame
  TheRecorder().hook = nullptr;
}

}  // namespace

namespace {

// A test that leaves the program waiting with nothing more to give fails at once and says why.
TEST(QueueDeathTest, BlockingWaitWithoutInputAbortsClearly) {
  // In this style the child process runs the test binary afresh up to the death statement instead
  // of continuing from a fork, which matters if other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Fresh();
        CreateRecorded(u"w", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0)) {
          // No quit is posted and no input injected, so once the first messages are gone
          // GetMessageW has nothing to return. The process must end there with the expected words
          // on its error output.
          DispatchMessageW(&msg);
        }
      },
      "waits for input");
}

}  // namespace
