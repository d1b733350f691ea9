// BUTTON and STATIC, and MessageBoxW built from them.
#include <gtest/gtest.h>

#include "platform/user/tests/recorder.h"

using namespace usertest;
namespace headless = tapcel::headless;

namespace {

// Drives buttons, static text and message boxes with injected input and checks the messages,
// return values and screen pixels that result. Clicks gathers from the recorder the ids of the
// BN_CLICKED notices a parent received, in order. The button tests build a new ButtonFixture each
// time, and input takes effect once Pump has run. MessageBoxW blocks until it is answered, so
// those tests act from an idle callback set before the call.
std::vector<int> Clicks(HWND parent) {
  std::vector<int> ids;
  for (const Received& r : TheRecorder().log) {
    if (r.hwnd == parent && r.message == WM_COMMAND && HIWORD(r.wParam) == BN_CLICKED) {
      ids.push_back(LOWORD(r.wParam));
    }
  }
  return ids;
}

// The parent sits at (100, 100) and the button at (10, 10) inside it, 80 by 30, so on screen the
// button covers x 110 to 190 and y 110 to 140. The tests' coordinates rest on this. Pumping and
// clearing at the end leaves the log empty for the test's own input.
struct ButtonFixture {
  HWND parent;
  HWND button;
  ButtonFixture() {
    Fresh();
    parent = CreateRecorded(u"p", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
    button = CreateWindowExW(0, u"BUTTON", u"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 80,
                             30, parent, reinterpret_cast<HMENU>(1005), nullptr, nullptr);
    Pump();
    TheRecorder().Clear();
  }
};

TEST(Button, ClicksFromMouseKeysAndMessages) {
  struct Case {
    const char* what;
    std::function<void(HWND)> act;
    std::vector<int> clicks;
  };
  const Case cases[] = {
      {"mouse press and release inside", [](HWND) { headless::InjectClick(120, 120); }, {1005}},
      {"released outside",
       [](HWND) {
         headless::InjectButton(120, 120, true);
         // (250, 180) is right of and below the button but still inside the parent.
         headless::InjectButton(250, 180, false);
       },
       {}},
      {"Space on the focused button",
       [](HWND b) {
         SetFocus(b);
         headless::InjectKey(VK_SPACE, true);
         headless::InjectKey(VK_SPACE, false);
       },
       {1005}},
      {"Space release without its press",
       [](HWND b) {
         SetFocus(b);
         headless::InjectKey(VK_SPACE, false);
       },
       {}},
      {"BM_CLICK", [](HWND b) { SendMessageW(b, BM_CLICK, 0, 0); }, {1005}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonFixture f;
    c.act(f.button);
    Pump();
    EXPECT_EQ(Clicks(f.parent), c.clicks);
    // The mouse capture must be given up whether or not the press became a click.
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

// Compares pixels with each other rather than with fixed colours: (110, 110) is the button's
// corner, where the edge is drawn, and (115, 130) lies on its plain face. The press at (150, 125)
// is the button's centre.
TEST(Button, DrawnRaisedThenSunkenWhilePressedWithFocus) {
  ButtonFixture f;
  std::uint32_t raised = headless::ScreenPixel(110, 110);
  std::uint32_t face = headless::ScreenPixel(115, 130);
  EXPECT_NE(raised, face);
  SetFocus(f.button);
  Pump();
  std::uint32_t focusLine = headless::ScreenPixel(120, 114);  // the inset focus rectangle
  EXPECT_NE(focusLine, face);
  headless::InjectButton(150, 125, true);
  Pump();
  std::uint32_t sunken = headless::ScreenPixel(110, 110);
  EXPECT_NE(sunken, raised);
  EXPECT_EQ(SendMessageW(f.button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  headless::InjectButton(150, 125, false);
  Pump();
  EXPECT_EQ(headless::ScreenPixel(110, 110), raised);
  EXPECT_EQ(tapcel::gdi::CountLiveObjects().deviceContexts, 0);
}

TEST(Static, DrawsItsText) {
  Fresh();
  HWND parent = CreateRecorded(u"p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
  CreateWindowExW(0, u"STATIC", u"プログラム名", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 150, 20,
                  parent, nullptr, nullptr, nullptr);
  Pump();
  int dark = 0;
  for (int y = 10; y < 30; ++y) {
    for (int x = 10; x < 160; ++x) {
      std::uint32_t p = headless::ScreenPixel(x, y);
      // Counts a pixel as dark when its red part is below 0x60. The loops cover the control's 150
      // by 20 area, and more than 20 such pixels pass as drawn text.
      dark += ((p >> 16) & 0xff) < 0x60 ? 1 : 0;
    }
  }
  EXPECT_GT(dark, 20);
}

// One message box per way of dismissing it, each run inside the modal loop by the idle
// callback; the first one is also saved as a PNG.
TEST(MessageBox, DismissedByEachKeyAndAClick) {
  struct Case {
    const char* what;
    std::function<void()> dismiss;
  };
  const Case cases[] = {
      {"Enter", [] { headless::InjectKey(VK_RETURN, true); }},
      {"Space",
       [] {
         headless::InjectKey(VK_SPACE, true);
         headless::InjectKey(VK_SPACE, false);
       }},
      {"Escape", [] { headless::InjectKey(VK_ESCAPE, true); }},
      {"click on OK",
       [] {
         // The box is the active window while its loop runs, so the OK button is found through it
         // and clicked at its centre.
         HWND ok = GetDlgItem(GetActiveWindow(), IDOK);
         RECT r;
         GetWindowRect(ok, &r);
         headless::InjectClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
       }},
  };
  bool saved = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    HWND owner = CreateRecorded(u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640);
    Pump();
    HWND box = nullptr;
    bool ownerDisabled = false;
    RECT boxRect{};
    int calls = 0;
    headless::SetIdleCallback([&] {
      // Acts on the first call only, so the box gets one dismissal.
      if (calls++ > 0) {
        return false;
      }
      // The box is gone once MessageBoxW returns, so its handle, rectangle and the owner's
      // disabled state are noted now and checked afterwards.
      box = GetActiveWindow();
      ownerDisabled = !IsWindowEnabled(owner);
      GetWindowRect(box, &boxRect);
      if (!saved) {
        headless::SaveScreenPng(std::string(TAPCEL_TEST_OUTPUT_DIR) + "/message_box.png");
        saved = true;
      }
      c.dismiss();
      return true;
    });
    int answer = MessageBoxW(owner, u"同名の設定が存在します。\nプログラム名を変更してください。",
                             u"警告", MB_OK);
    EXPECT_EQ(answer, IDOK);
    EXPECT_NE(box, owner);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(GetActiveWindow(), owner);
    // Centred on the 480 x 640 screen, wider than tall for two lines of text.
    EXPECT_NEAR((boxRect.left + boxRect.right) / 2, 240, 1);
    EXPECT_NEAR((boxRect.top + boxRect.bottom) / 2, 320, 1);
    EXPECT_GT(boxRect.right - boxRect.left, boxRect.bottom - boxRect.top);
  }
}

// With a Cancel button, Escape answers IDCANCEL, whereas the box with OK alone above answers IDOK
// to the same key. The box has no owner, so no window may be left afterwards.
TEST(MessageBox, EscapeOfAnOkCancelBoxCancels) {
  Fresh();
  headless::SetIdleCallback([calls = 0]() mutable {
    if (calls++ > 0) {
      return false;
    }
    headless::InjectKey(VK_ESCAPE, true);
    return true;
  });
  EXPECT_EQ(MessageBoxW(nullptr, u"?", u"t", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(tapcel::user::CountLiveWindows(), 0);
}

}  // namespace
