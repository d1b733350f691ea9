// Activation and focus moves: show, hide, destroy, clicks, the focus leaving for another
// program, and handlers that destroy their own window.
#include <gtest/gtest.h>

#include "platform/user/tests/recorder.h"

using namespace usertest;
namespace headless = tapcel::headless;

namespace {

// WM_ACTIVATE records as (window, state, other window).
std::vector<std::tuple<HWND, int, HWND>> Activations() {
  std::vector<std::tuple<HWND, int, HWND>> out;
  for (const Received& r : TheRecorder().log) {
    if (r.message == WM_ACTIVATE) {
      out.emplace_back(r.hwnd, LOWORD(r.wParam), reinterpret_cast<HWND>(r.lParam));
    }
  }
  return out;
}

// Walks one owner and its popup through a chain of steps, each starting from the state the step
// before left, so their order matters. The expected lists also fix the message order: the window
// losing activation hears of it first, and each side is told the other's handle, or null when no
// window of the program is on the other side.
TEST(Activation, ShowHideAndDestroyMoveActivation) {
  Fresh();
  HWND owner = CreateRecorded(u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND popup = CreateRecorded(u"popup", WS_POPUP, 10, 10, 50, 50, owner);
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(GetFocus(), owner);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);

  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::tuple<HWND, int, HWND>> expected;
    HWND activeAfter;
  };
  std::vector<Step> steps = {
      {"show popup",
       [&] { ShowWindow(popup, SW_SHOW); },
       {{owner, WA_INACTIVE, popup}, {popup, WA_ACTIVE, owner}},
       popup},
      {"hide popup hands back to owner",
       [&] { ShowWindow(popup, SW_HIDE); },
       {{popup, WA_INACTIVE, owner}, {owner, WA_ACTIVE, popup}},
       owner},
      {"show again, then destroy it",
       [&] {
         ShowWindow(popup, SW_SHOW);
         // Drops the two records made by showing the popup, so the expected list covers the
         // destruction alone.
         TheRecorder().Clear();
         DestroyWindow(popup);
       },
       {{popup, WA_INACTIVE, owner}, {owner, WA_ACTIVE, popup}},
       owner},
      {"focus to another program",
       [&] {
         headless::InjectFocusToOtherProgram();
         // The injected focus change is acted on only once the messages are pumped, so the checks
         // must come after this.
         Pump();
       },
       {{owner, WA_INACTIVE, nullptr}},
       nullptr},
      {"focus comes back",
       [&] {
         headless::InjectFocusIn(tapcel::user::SurfaceIdOf(owner));
         Pump();
       },
       {{owner, WA_ACTIVE, nullptr}},
       owner},
      {"hide the last window",
       [&] { ShowWindow(owner, SW_HIDE); },
       {{owner, WA_INACTIVE, nullptr}},
       nullptr},
  };
  for (Step& step : steps) {
    SCOPED_TRACE(step.what);
    TheRecorder().Clear();
    step.act();
    EXPECT_EQ(Activations(), step.expected);
    EXPECT_EQ(GetActiveWindow(), step.activeAfter);
  }
  // Hiding the last window took the focus away along with the activation.
  EXPECT_EQ(GetFocus(), nullptr);
}

// SetFocus returns the previous focus window, and the two messages arrive in order: a loses the
// focus before b gains it. The log is cleared after the first SetFocus so that exactly these two
// records remain.
TEST(Activation, FocusMovesWithKillAndSetFocus) {
  Fresh();
  HWND top = CreateRecorded(u"top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND a = CreateRecorded(u"a", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 1);
  HWND b = CreateRecorded(u"b", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, top, 2);
  SetFocus(a);
  TheRecorder().Clear();
  EXPECT_EQ(SetFocus(b), a);
  ASSERT_EQ(TheRecorder().log.size(), 2u);
  EXPECT_EQ(TheRecorder().log[0].hwnd, a);
  EXPECT_EQ(TheRecorder().log[0].message, static_cast<UINT>(WM_KILLFOCUS));
  EXPECT_EQ(TheRecorder().log[1].hwnd, b);
  EXPECT_EQ(TheRecorder().log[1].message, static_cast<UINT>(WM_SETFOCUS));
  // A disabled window keeps no focus and takes none.
  EnableWindow(b, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(SetFocus(b), nullptr);
  // Destroying the focus window leaves no focus behind.
  SetFocus(a);
  DestroyWindow(a);
  EXPECT_EQ(GetFocus(), nullptr);
}

// The right window, created last, starts active. The click at (50, 50) falls inside the left one,
// which spans 0 to 100 both ways, so two records are expected: right goes inactive, then left gets
// WA_CLICKACTIVE with right as the other window. The button press must still reach left and not be
// used up by the activation.
TEST(Activation, ClickOnInactiveWindowGivesClickActive) {
  Fresh();
  HWND left = CreateRecorded(u"left", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND right = CreateRecorded(u"right", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
  EXPECT_EQ(GetActiveWindow(), right);
  Pump();
  TheRecorder().Clear();
  ASSERT_TRUE(headless::InjectClick(50, 50));
  Pump();
  auto activations = Activations();
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_EQ(activations[1], std::make_tuple(left, WA_CLICKACTIVE, right));
  auto messages = TheRecorder().Messages(left);
  EXPECT_NE(std::find(messages.begin(), messages.end(), WM_LBUTTONDOWN), messages.end());
}

// The launcher's pattern: a window that destroys itself when it loses activation, and one that
// destroys itself on a key release; every later step on it is a harmless miss.
TEST(Activation, HandlersThatDestroyTheirOwnWindow) {
  struct Case {
    const char* what;
    UINT trigger;
    std::function<void(HWND)> cause;
  };
  const Case cases[] = {
      {"on WA_INACTIVE from a foreign focus", WM_ACTIVATE,
       [](HWND) { headless::InjectFocusToOtherProgram(); }},
      {"on WA_INACTIVE from its own hiding", WM_ACTIVATE, [](HWND w) { ShowWindow(w, SW_HIDE); }},
      {"on WM_KEYUP", WM_KEYUP,
       [](HWND) {
         headless::InjectKey('0', true);
         headless::InjectKey('0', false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    int destroys = 0;
    // The hook is set before the window exists, so it sees its messages from the start. It
    // destroys the window from inside the handling of the trigger message, while the call that
    // caused it may still be running, as with ShowWindow in the second case.
    TheRecorder().hook = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
      if (message == WM_DESTROY) {
        ++destroys;
        // Posts the WM_QUIT that makes GetMessageW return 0 and ends the loop below.
        PostQuitMessage(0);
      }
      bool inactive = message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE;
      if ((c.trigger == WM_ACTIVATE && inactive) ||
          (c.trigger == WM_KEYUP && message == WM_KEYUP)) {
        DestroyWindow(hwnd);
        return true;
      }
      return false;
    };
    HWND hwnd = CreateRecorded(u"self", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    Pump();
    c.cause(hwnd);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    EXPECT_FALSE(IsWindow(hwnd));
    // One WM_DESTROY shows that deactivation during the destruction does not destroy the window a
    // second time.
    EXPECT_EQ(destroys, 1);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(tapcel::user::CountLiveWindows(), 0);
    // The hook refers to the local destroys, so it must go before that variable does.
    TheRecorder().hook = nullptr;
  }
}

// The click at (10, 10) hits the disabled owner and misses the popup, which starts at (300, 300).
// The owner must record nothing at all, and the popup must stay active.
TEST(Activation, ModalOwnerTakesNoClicksAndForwardsFocus) {
  Fresh();
  HWND owner = CreateRecorded(u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  EnableWindow(owner, FALSE);
  HWND popup = CreateRecorded(u"popup", WS_POPUP | WS_VISIBLE, 300, 300, 50, 50, owner);
  Pump();
  TheRecorder().Clear();
  headless::InjectClick(10, 10);
  Pump();
  EXPECT_TRUE(TheRecorder().Messages(owner).empty());
  EXPECT_EQ(GetActiveWindow(), popup);
  // The call succeeds although the owner is disabled, but the activation stays with its popup.
  EXPECT_TRUE(SetForegroundWindow(owner));
  EXPECT_EQ(GetActiveWindow(), popup);
  // The owner raised from outside, the popup still active: the keyboard focus goes on to it.
  headless::InjectFocusIn(tapcel::user::SurfaceIdOf(owner));
  Pump();
  EXPECT_EQ(headless::FocusedSurface(), tapcel::user::SurfaceIdOf(popup));
  EXPECT_EQ(GetActiveWindow(), popup);
}

}  // namespace
