// LISTBOX and EDIT: the row operations the settings editor uses, keys, clicks and typed text.
#include <gtest/gtest.h>

#include <functional>

#include "platform/user/double_click.h"
#include "platform/user/tests/recorder.h"

using namespace usertest;
namespace headless = tapcel::headless;

namespace {

// A parent at the screen's origin with a list box, id 1000, and an edit field, id 1001. Because of
// that origin, client and screen coordinates agree and the tests can inject clicks at plain list
// positions. The constructor pumps and then clears the recorder, so the counts start without the
// messages of creation.
struct Form {
  HWND parent;
  HWND list;
  HWND edit;
  Form() {
    Fresh();
    parent = CreateRecorded(u"main", WS_POPUP | WS_VISIBLE, 0, 0, 240, 300);
    list = CreateWindowExW(0, u"LISTBOX", nullptr,
                           WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 5, 5, 125,
                           200, parent, reinterpret_cast<HMENU>(1000), nullptr, nullptr);
    edit =
        CreateWindowExW(0, u"EDIT", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 5,
                        220, 120, 20, parent, reinterpret_cast<HMENU>(1001), nullptr, nullptr);
    Pump();
    TheRecorder().Clear();
  }
  // Sends to the list box and waits for the answer, so no pump is needed between an operation and
  // its check.
  LRESULT L(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(list, message, wParam, lParam);
  }
  LRESULT Add(const char16_t* text) { return L(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
  // LB_GETTEXT takes no buffer size and copies the whole row, so a test's rows have to stay under
  // 100 characters.
  std::vector<std::u16string> Rows() {
    std::vector<std::u16string> rows;
    for (LRESULT i = 0; i < L(LB_GETCOUNT); ++i) {
      WCHAR buffer[100];
      L(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
      rows.emplace_back(buffer);
    }
    return rows;
  }
  std::u16string EditText() {
    WCHAR buffer[100];
    GetWindowTextW(edit, buffer, 100);
    return buffer;
  }
  // WM_COMMAND carries the control id in the low word and the notification code in the high word.
  // Each comparison adds 0 or 1, and the count runs from the last Clear of the recorder.
  int Notifications(int code) {
    int n = 0;
    for (const Received& r : TheRecorder().log) {
      n += r.message == WM_COMMAND && LOWORD(r.wParam) == 1000 && HIWORD(r.wParam) == code;
    }
    return n;
  }
  int SelChanges() { return Notifications(LBN_SELCHANGE); }
};

TEST(ListBox, RowOperationsKeepTheSelectionOnItsRow) {
  Form f;
  EXPECT_EQ(f.Add(u"A"), 0);
  EXPECT_EQ(f.Add(u"B"), 1);
  EXPECT_EQ(f.Add(u"C"), 2);
  EXPECT_EQ(f.L(LB_GETCURSEL), LB_ERR);
  EXPECT_EQ(f.L(LB_SETCURSEL, 1), 1);
  // The settings editor's move up: fetch, delete, insert one higher, select it.
  WCHAR text[100];
  // The return values differ in kind: LB_GETTEXT answers the text's length, 1 for "B", while
  // LB_DELETESTRING answers the number of rows left, 2.
  EXPECT_EQ(f.L(LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), 1);
  EXPECT_EQ(f.L(LB_DELETESTRING, 1), 2);
  EXPECT_EQ(f.L(LB_GETCURSEL), LB_ERR);  // the selected row went
  EXPECT_EQ(f.L(LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text)), 0);
  f.L(LB_SETCURSEL, 0);
  EXPECT_EQ(f.Rows(), (std::vector<std::u16string>{u"B", u"A", u"C"}));
  f.L(LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"Z"));
  EXPECT_EQ(f.L(LB_GETCURSEL), 1) << "inserting above moves the selection with its row";
  // An index of -1 appends the row instead of inserting it. The list is now Z, B, A, C, end, which
  // makes 5 the first index past the rows.
  f.L(LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"end"));
  EXPECT_EQ(f.Rows().back(), u"end");
  EXPECT_EQ(f.L(LB_DELETESTRING, 99), LB_ERR);
  EXPECT_EQ(f.L(LB_GETTEXT, 99, reinterpret_cast<LPARAM>(text)), LB_ERR);
  EXPECT_EQ(f.L(LB_GETCURSEL), 1);
  // Only -1 clears the selection; an index at or past the rows is refused and changes nothing.
  for (WPARAM past : {WPARAM{5}, WPARAM{99}, static_cast<WPARAM>(-2)}) {
    SCOPED_TRACE(static_cast<std::intptr_t>(past));
    EXPECT_EQ(f.L(LB_SETCURSEL, past), LB_ERR);
    EXPECT_EQ(f.L(LB_GETCURSEL), 1);
  }
  // Clearing the selection answers LB_ERR just as a refused index does, so the return value cannot
  // tell them apart; the LB_GETCURSEL after it does.
  EXPECT_EQ(f.L(LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);
  EXPECT_EQ(f.L(LB_GETCURSEL), LB_ERR);
  // Starting from -1 searches from the first row, and "c" finds "C" in row 3 because the
  // comparison ignores case.
  EXPECT_EQ(f.L(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"c")), 3);
  EXPECT_EQ(f.SelChanges(), 0) << "programmatic changes do not notify";
  f.L(LB_RESETCONTENT);
  EXPECT_EQ(f.L(LB_GETCOUNT), 0);
}

TEST(ListBox, KeysAndClicksSelectAndNotify) {
  Form f;
  for (int i = 0; i < 30; ++i) {
    std::u16string row = u"row " + std::u16string(1, char16_t(u'A' + i % 26));
    f.Add(row.c_str());
  }
  SetFocus(f.list);
  struct Case {
    int key;
    LRESULT selected;
  };
  // The steps build on one another. Down with nothing selected takes row 0, and the second Up
  // stays there without a notification, which leaves six changes for seven keys. The -1 marks a
  // step whose exact row is not pinned, since it depends on how many rows are visible.
  const Case cases[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_UP, 0},   {VK_UP, 0},
                        {VK_END, 29}, {VK_HOME, 0}, {VK_NEXT, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    headless::InjectKey(c.key, true);
    Pump();
    if (c.selected >= 0) {
      EXPECT_EQ(f.L(LB_GETCURSEL), c.selected);
    } else {
      EXPECT_GT(f.L(LB_GETCURSEL), 5) << "a page down moves by the visible rows";
    }
  }
  EXPECT_EQ(f.SelChanges(), 6) << "one per change, none for Up on the first row";
  // The rows scrolled to keep the selection in view; a click picks the row under it.
  f.L(LB_SETTOPINDEX, 0);
  // The list's top edge is at 5 and its border takes one pixel, so the first row begins at y = 6;
  // the click lands one pixel inside it.
  headless::InjectClick(20, 6 + 1);
  Pump();
  EXPECT_EQ(f.L(LB_GETCURSEL), 0);
  EXPECT_EQ(GetFocus(), f.list);
  // The wheel scrolls three rows a notch and leaves the selection; no left button is held after.
  headless::InjectWheel(20, 50, -2);
  Pump();
  // Two notches down scroll 2 * 3 = 6 rows. One notch up then leaves 3, and five more would pass
  // the top, so the index stops at 0.
  EXPECT_EQ(f.L(LB_GETTOPINDEX), 6);
  headless::InjectWheel(20, 50, 1);
  Pump();
  EXPECT_EQ(f.L(LB_GETTOPINDEX), 3);
  headless::InjectWheel(20, 50, 5);
  Pump();
  EXPECT_EQ(f.L(LB_GETTOPINDEX), 0);
  EXPECT_EQ(f.L(LB_GETCURSEL), 0);
  // GetKeyState is negative while a key is held, so zero or above means the button is up.
  EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
  SetWindowTextW(f.edit, u"プログラム名");
  Pump();
  // The picture is written for a person to look at; nothing in the test checks it.
  headless::SaveSurfacePng(tapcel::user::SurfaceIdOf(f.parent),
                           std::string(TAPCEL_TEST_OUTPUT_DIR) + "/list_and_edit.png");
}

TEST(ListBox, ADoubleClickOnARowTellsTheParent) {
  struct Case {
    const char* what;
    // The input is a function because it must run after the case's own Form exists; injecting it
    // while the table is built would be too early.
    std::function<void()> clicks;
    int doubleClicks;
    LRESULT selected;
  };
  const int rowY = 6 + 1;  // the first row, inside the border
  const Case cases[] = {
      {"double click on a row", [&] { headless::InjectDoubleClick(20, rowY); }, 1, 0},
      {"two clicks apart in time",
       [&] { headless::InjectClick(20, rowY), headless::InjectClick(20, rowY); }, 0, 0},
      {"two presses on different rows",
       [&] {
         headless::InjectButton(20, rowY, true), headless::InjectButton(20, rowY, false);
         // This press is 41 pixels below the first row's top, which falls in row 2 for row heights
         // from 14 to 20. The press selects that row although it makes no double click.
         headless::InjectClick(20, rowY + 40);
       },
       0, 2},
      {"double click below the rows", [&] { headless::InjectDoubleClick(20, 150); }, 0, -1},
      {"three quick presses: one double click",
       [&] {
         headless::InjectButton(20, rowY, true), headless::InjectButton(20, rowY, false);
         // The first two of the three presses form the double click. The third cannot pair with
         // the second, or the parent would be told twice.
         headless::InjectDoubleClick(20, rowY);
       },
       1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form f;
    f.Add(u"A");
    f.Add(u"B");
    f.Add(u"C");
    f.Add(u"D");
    c.clicks();
    Pump();
    EXPECT_EQ(f.Notifications(LBN_DBLCLK), c.doubleClicks);
    EXPECT_EQ(f.L(LB_GETCURSEL), c.selected);
  }
}

TEST(ListBox, PressesMakeADoubleClickOnlyOnOneWindowSoonAndNearby) {
  using tapcel::user::ClickRecord;
  using tapcel::user::MakesDoubleClick;
  // These handles are mere numbers to compare; no window stands behind them.
  HWND a = reinterpret_cast<HWND>(0x10);
  HWND b = reinterpret_cast<HWND>(0x20);
  const ClickRecord first{a, 100, 100, 1000, true};
  struct Case {
    ClickRecord first;
    HWND hwnd;
    int x, y;
    std::uint32_t time;
    bool doubleClick;
  };
  // The limits are inclusive: 2 pixels either way and 500 time units pass, 3 pixels or 501 fail.
  // In the last row the unsigned difference 0x10 - 0xFFFFFF00 is 0x110, or 272, so a clock that
  // wrapped between the presses still counts as soon.
  const Case cases[] = {
      {first, a, 100, 100, 1000, true},
      {first, a, 102, 98, 1500, true},
      {first, a, 103, 100, 1100, false},
      {first, a, 100, 97, 1100, false},
      {first, a, 100, 100, 1501, false},
      {first, b, 100, 100, 1100, false},
      {{a, 100, 100, 1000, false}, a, 100, 100, 1100, false},  // that press ended a double click
      {{a, 0, 0, 0xFFFFFF00u, true}, a, 0, 0, 0x10, true},     // across the clock's wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(MakesDoubleClick(c.first, c.hwnd, c.x, c.y, c.time), c.doubleClick);
  }
}

TEST(Edit, TypingJapaneseTextEditingKeysAndLimit) {
  Form f;
  SetFocus(f.edit);
  // Text input follows the focus: it is on once the edit field has it, and the end of the test
  // finds it off after the focus moves to the list.
  EXPECT_TRUE(headless::TextInputEnabled(tapcel::user::SurfaceIdOf(f.edit)));
  for (char16_t c : std::u16string(u"メモ帳")) {
    headless::InjectChar(c);
  }
  Pump();
  EXPECT_EQ(f.EditText(), u"メモ帳");
  struct Step {
    const char* what;
    std::function<void()> act;
    std::u16string text;
  };
  // Each step starts from the text and caret the one before left. After Home and the typed
  // character the caret is at 1, so Delete takes the second character; Shift+End then selects the
  // rest and X replaces it. Left puts the caret back at 1, and Backspace leaves "X" with the caret
  // at 0.
  const Step steps[] = {
      {"Backspace", [] { headless::InjectTypedKey(VK_BACK, u'\b'); }, u"メモ"},
      {"Home then a character",
       [] {
         headless::InjectKey(VK_HOME, true);
         headless::InjectChar(u'新');
       },
       u"新メモ"},
      {"Delete at the caret", [] { headless::InjectKey(VK_DELETE, true); }, u"新モ"},
      {"Shift+End selects, typing replaces",
       [] {
         headless::InjectKey(VK_SHIFT, true);
         headless::InjectKey(VK_END, true, false, tapcel::backend::kShift);
         headless::InjectKey(VK_SHIFT, false);
         headless::InjectChar(u'X');
       },
       u"新X"},
      {"Left, then Backspace",
       [] {
         headless::InjectKey(VK_LEFT, true);
         headless::InjectTypedKey(VK_BACK, u'\b');
       },
       u"X"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    Pump();
    EXPECT_EQ(f.EditText(), s.text);
  }
  // One character is already there, so a limit of 3 leaves room for two more: a and b go in before
  // the X, while c and d are refused.
  SendMessageW(f.edit, EM_LIMITTEXT, 3, 0);
  for (char16_t c : std::u16string(u"abcd")) {
    headless::InjectChar(c);
  }
  Pump();
  EXPECT_EQ(f.EditText(), u"abX") << "typed at the caret, cut at the limit";
  SetWindowTextW(f.edit, u"path/to/program");
  SendMessageW(f.edit, EM_SETSEL, 0, -1);
  // 9 is neither of the expected answers, so a value EM_GETSEL failed to write would be noticed.
  DWORD from = 9;
  DWORD to = 9;
  SendMessageW(f.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(to, 15u);
  SetFocus(f.list);
  EXPECT_FALSE(headless::TextInputEnabled(tapcel::user::SurfaceIdOf(f.edit)));
  int changes = 0;
  for (const Received& r : TheRecorder().log) {
    changes += r.message == WM_COMMAND && LOWORD(r.wParam) == 1001 && HIWORD(r.wParam) == EN_CHANGE;
  }
  EXPECT_GT(changes, 5);
}

TEST(Edit, SetTextTellsTheParentItIsUpdatedThenChanged) {
  Form f;
  HWND dialogLike = f.parent;
  // Reads the codes sent by the edit field and clears the recorder, so each call reports what
  // happened since the previous one.
  const auto notifications = [] {
    std::vector<int> codes;
    for (const Received& r : TheRecorder().log) {
      if (r.message == WM_COMMAND && LOWORD(r.wParam) == 1001) {
        codes.push_back(HIWORD(r.wParam));
      }
    }
    TheRecorder().Clear();
    return codes;
  };
  const std::vector<int> updateThenChange{EN_UPDATE, EN_CHANGE};
  SetDlgItemTextW(dialogLike, 1001, u"tool.exe");
  EXPECT_EQ(notifications(), updateThenChange) << "SetDlgItemTextW";
  SendMessageW(f.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
  EXPECT_EQ(notifications(), updateThenChange) << "WM_SETTEXT";
  SetFocus(f.edit);
  Pump();
  // Moving the focus and pumping may leave messages of their own in the log, so it is emptied
  // before the typing that is measured.
  TheRecorder().Clear();
  headless::InjectChar(u'a');
  Pump();
  EXPECT_EQ(notifications(), updateThenChange) << "typing";
}

TEST(Edit, TabIntoAFieldSelectsItsText) {
  Fresh();
  tapcel::user::DialogTemplate t{};
  t.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  t.cx = 137;
  t.cy = 141;
  t.pointSize = 8;
  t.controls = {{u"EDIT", u"one", 1001, WS_VISIBLE | WS_BORDER | WS_TABSTOP, 0, 5, 15, 74, 14},
                {u"EDIT", u"two", 1002, WS_VISIBLE | WS_BORDER | WS_TABSTOP, 0, 5, 35, 74, 14}};
  HWND dialog = CreateDialogIndirectParamW(
      nullptr, &t, nullptr,
      [](HWND, UINT m, WPARAM, LPARAM) -> INT_PTR { return m == WM_INITDIALOG; }, 0);
  Pump();
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1001);
  // The Tab is handed straight to the dialog manager without passing through the queue. It selects
  // the whole of "two", so the selection runs from 0 to 3.
  MSG msg{GetFocus(), WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageW(dialog, &msg));
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1002);
  DWORD from = 9;
  DWORD to = 9;
  SendMessageW(GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
               reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(to, 3u);
  // Typing replaces the selected text.
  MSG typed{GetFocus(), WM_CHAR, u'Z', 1, 0, {0, 0}};
  IsDialogMessageW(dialog, &typed);
  WCHAR buffer[100];
  EXPECT_EQ(GetDlgItemTextW(dialog, 1002, buffer, 100), 1u);
  EXPECT_EQ(std::u16string(buffer), u"Z");
}

}  // namespace
