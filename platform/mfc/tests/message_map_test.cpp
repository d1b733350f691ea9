/*
 * Checks how a message finds its handler through the message maps, how its raw parameters become
 * arguments, and where it goes when no handler takes it. The tests create a plain window, attach a
 * probe object with SubclassWindow and send messages with SendMessageW, which returns only after
 * the handler has run, so the probe's log can be read at once. Further tests cover the search
 * order between derived and base maps, the way on to the previous window procedure, and the lookup
 * from a window handle to its object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/mfc_state.h"
#include "platform/mfc/tests/probe_window.h"

using namespace tapcel::mfc::testing;

namespace {

// Writes each handler call with its arguments, so a table can compare them as text.
class CProbeWnd : public CWnd {
 public:
  std::vector<std::string> calls;

 protected:
  void Record(std::string call) { calls.push_back(std::move(call)); }

  afx_msg void OnSize(UINT nType, int cx, int cy) {
    Record("OnSize " + std::to_string(nType) + " " + std::to_string(cx) + " " + std::to_string(cy));
  }
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    Record("OnPaint");
  }
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    // The pointer is turned into a word so that the table can compare it; "wrong" shows up when
    // the handle was matched to some other window.
    std::string other = pWndOther == nullptr               ? "none"
                        : pWndOther->m_hWnd == otherWindow ? "other"
                                                           : "wrong";
    Record("OnActivate " + std::to_string(nState) + " " + other + " " + std::to_string(bMinimized));
  }
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    Record("OnKeyDown " + std::to_string(nChar) + " " + std::to_string(nRepCnt) + " " +
           std::to_string(nFlags));
  }
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    Record("OnKeyUp " + std::to_string(nChar) + " " + std::to_string(nRepCnt) + " " +
           std::to_string(nFlags));
  }
  afx_msg void OnTimer(UINT_PTR nIDEvent) { Record("OnTimer " + std::to_string(nIDEvent)); }
  afx_msg void OnPrevPage() { Record("OnPrevPage"); }
  afx_msg void OnNextPage() { Record("OnNextPage"); }
  afx_msg void OnRange(UINT nID) { Record("OnRange " + std::to_string(nID)); }
  afx_msg LRESULT OnUserMessage(WPARAM wParam, LPARAM lParam) {
    Record("OnUserMessage " + std::to_string(wParam) + " " + std::to_string(lParam));
    // A value other than 0, so the test can tell the handler's own result from the 0 that the
    // other thunks return.
    return 42;
  }

 public:
  HWND otherWindow = nullptr;

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_COMMAND(32771, &CProbeWnd::OnPrevPage)
ON_COMMAND(32772, &CProbeWnd::OnNextPage)
ON_COMMAND_RANGE(500, 509, &CProbeWnd::OnRange)
ON_WM_ACTIVATE()
ON_WM_KEYUP()
ON_WM_KEYDOWN()
ON_WM_TIMER()
ON_MESSAGE(WM_APP + 1, &CProbeWnd::OnUserMessage)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tapcel::headless::Install();
    RegisterPlainClass();
  }
};

TEST_F(MessageMapTest, EachEntryCallsItsHandlerWithTheMessagesArguments) {
  CProbeWnd probe;
  ASSERT_TRUE(probe.SubclassWindow(CreatePlainWindow()));
  // Created before the table, because its handle is the lParam of some cases.
  probe.otherWindow = CreatePlainWindow();
  auto other = reinterpret_cast<LPARAM>(probe.otherWindow);
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const char* call;  // empty: no handler runs
  };
  // For WM_COMMAND the high word of wParam is the code and lParam the control. Code 1 without a
  // control is an accelerator and counts as a plain command, while EN_CHANGE with a control does
  // not match. The ids 32773 and 510 lie just past the mapped ones. In the WM_KEYUP case
  // 0xC0140001 splits into the repeat count 1 and the flags 0xC014, which is 49172.
  const Case cases[] = {
      {WM_SIZE, SIZE_RESTORED, MAKELPARAM(280, 375), "OnSize 0 280 375"},
      {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(0, 0), "OnSize 2 0 0"},
      {WM_PAINT, 0, 0, "OnPaint"},
      {WM_COMMAND, 32771, 0, "OnPrevPage"},
      {WM_COMMAND, 32772, 0, "OnNextPage"},
      {WM_COMMAND, MAKEWPARAM(32772, 1), 0, "OnNextPage"},    // from an accelerator
      {WM_COMMAND, MAKEWPARAM(32772, EN_CHANGE), other, ""},  // a notification is not a command
      {WM_COMMAND, 32773, 0, ""},
      {WM_COMMAND, 500, 0, "OnRange 500"},
      {WM_COMMAND, 509, 0, "OnRange 509"},
      {WM_COMMAND, 510, 0, ""},
      {WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), other, "OnActivate 0 other 0"},
      {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0, "OnActivate 2 none 1"},
      {WM_KEYUP, 'T', static_cast<LPARAM>(0xC0140001u), "OnKeyUp 84 1 49172"},
      {WM_KEYDOWN, VK_RETURN, MAKELPARAM(3, 0x1C), "OnKeyDown 13 3 28"},
      {WM_TIMER, 7, 0, "OnTimer 7"},
      {WM_APP + 1, 5, 6, "OnUserMessage 5 6"},
      {WM_CHAR, 'a', 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Each case starts with an empty log, so a handler called twice or a second handler for the
    // same message also fails the comparison.
    probe.calls.clear();
    ::SendMessageW(probe.m_hWnd, c.message, c.wParam, c.lParam);
    if (*c.call == '\0') {
      EXPECT_TRUE(probe.calls.empty());
    } else {
      EXPECT_EQ(probe.calls, std::vector<std::string>{c.call});
    }
  }
  // The result of the handler must come back through the thunk and the window procedure unchanged.
  EXPECT_EQ(::SendMessageW(probe.m_hWnd, WM_APP + 1, 0, 0), 42);
}

// Together with CDerivedProbe it covers the possible cases: 100 is mapped only here, 101 only in
// the derived class, and 102 and the key-up in both.
class CBaseProbe : public CWnd {
 public:
  std::vector<std::string> calls;

 protected:
  afx_msg void OnKeyUp(UINT, UINT, UINT) { calls.push_back("base OnKeyUp"); }
  afx_msg void OnBaseCommand() { calls.push_back("base 100"); }
  afx_msg void OnShared() { calls.push_back("base 102"); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseProbe, CWnd)
ON_WM_KEYUP()
ON_COMMAND(100, &CBaseProbe::OnBaseCommand)
ON_COMMAND(102, &CBaseProbe::OnShared)
END_MESSAGE_MAP()

class CDerivedProbe : public CBaseProbe {
 protected:
  afx_msg void OnKeyUp(UINT, UINT, UINT) { calls.push_back("derived OnKeyUp"); }
  afx_msg void OnDerivedCommand() { calls.push_back("derived 101"); }
  // This is not a virtual override. It runs in place of the base's handler because the derived map
  // is searched first and its entry holds a thunk for this very function.
  afx_msg void OnShared() { calls.push_back("derived 102"); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedProbe, CBaseProbe)
ON_WM_KEYUP()
ON_COMMAND(101, &CDerivedProbe::OnDerivedCommand)
ON_COMMAND(102, &CDerivedProbe::OnShared)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, TheDerivedMapIsSearchedBeforeTheBase) {
  CDerivedProbe probe;
  ASSERT_TRUE(probe.SubclassWindow(CreatePlainWindow()));
  ::SendMessageW(probe.m_hWnd, WM_KEYUP, 'A', 0);
  ::SendMessageW(probe.m_hWnd, WM_COMMAND, 100, 0);
  ::SendMessageW(probe.m_hWnd, WM_COMMAND, 101, 0);
  ::SendMessageW(probe.m_hWnd, WM_COMMAND, 102, 0);
  // Four messages give four entries: once the derived map answers 102, the base's handler for it
  // is not called as well.
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"derived OnKeyUp", "base 100", "derived 101",
                                                   "derived 102"}));
}

TEST(MessageMapChain, ABrokenChainEndsTheSearch) {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  // The map names itself as its base and its table holds only the end entry, so a search that
  // simply followed the bases would never finish. The search must give null instead, as it does
  // for a null map.
  struct Looping {
    static const AFX_MSGMAP* Map() {
      static const AFX_MSGMAP map = {&Looping::Map, entries};
      return &map;
    }
  };
  EXPECT_EQ(tapcel::mfc::FindEntryInChain(Looping::Map(), WM_PAINT, 0, 0), nullptr);
  EXPECT_EQ(tapcel::mfc::FindEntryInChain(nullptr, WM_PAINT, 0, 0), nullptr);
}

// A handler that hands its message on, over a window whose own procedure records what reaches
// it.
std::vector<UINT>* g_reached = nullptr;
// Logs the key of a WM_KEYUP only while a test has set g_reached, and hands every message on to
// the default procedure, so the window otherwise behaves normally.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_reached != nullptr && message == WM_KEYUP) {
    g_reached->push_back(static_cast<UINT>(wParam));
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Its handlers only call the versions in CWnd, so whatever the window's earlier procedure sees has
// come through the framework's default handling.
class CPassOnWnd : public CWnd {
 protected:
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
  }
  afx_msg void OnClose() { CWnd::OnClose(); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPassOnWnd, CWnd)
ON_WM_KEYUP()
ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, DefaultHandsTheCurrentMessageToThePreviousProcedure) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &RecordingProc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = u"MfcTestRecording";
  // Registration gives 0 when it fails, for example when the class name is already taken.
  ASSERT_NE(::RegisterClassW(&windowClass), 0);
  std::vector<UINT> reached;
  g_reached = &reached;
  CPassOnWnd wnd;
  HWND hwnd = CreatePlainWindow(u"MfcTestRecording");
  // Subclassing comes after the window is created, so RecordingProc is the procedure it replaces
  // and the one that default handling must reach.
  ASSERT_TRUE(wnd.SubclassWindow(hwnd));
  ::SendMessageW(hwnd, WM_KEYUP, 'Q', 0);
  // Exactly one entry is expected: the message is passed on once, neither lost nor delivered
  // twice.
  EXPECT_EQ(reached, std::vector<UINT>{'Q'});
  // Unmapped messages reach the default procedure too: WM_SETTEXT sets the text.
  ::SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"renamed"));
  char16_t text[16] = {};
  ::GetWindowTextW(hwnd, text, 16);
  EXPECT_EQ(std::u16string(text), u"renamed");
  // WM_CLOSE through Default ends at DefWindowProcW, which destroys the window; the object is
  // detached on the way.
  ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  // The vector ends with this test, so the procedure must not find its address afterwards.
  g_reached = nullptr;
}

TEST_F(MessageMapTest, FromHandleGivesTheAttachedObjectOrAStandIn) {
  CProbeWnd probe;
  HWND hwnd = CreatePlainWindow();
  HWND plain = CreatePlainWindow();
  ASSERT_TRUE(probe.SubclassWindow(hwnd));
  EXPECT_EQ(CWnd::FromHandle(hwnd), &probe);
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
  CWnd* standIn = CWnd::FromHandle(plain);
  ASSERT_NE(standIn, nullptr);
  EXPECT_EQ(standIn->m_hWnd, plain);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  tapcel::mfc::DropTemporaryWindows();
  EXPECT_TRUE(::IsWindow(plain));  // dropping a stand-in leaves its window alone
  // A window can have one object only.
  CProbeWnd second;
  // The probe is still attached to this window, so the second object is refused.
  EXPECT_FALSE(second.Attach(hwnd));
}

}  // namespace
