// Dialogs from templates, the dialog manager's keys, and the modal loop.
#include <gtest/gtest.h>

#include "platform/base/idle_work.h"
#include "platform/user/tests/recorder.h"
#include "platform/user/user_state.h"

using namespace usertest;
namespace headless = tapcel::headless;
using tapcel::user::DialogTemplate;

namespace {

// What TestDialogProc saw, for the test to check afterwards. endOnCommand is the one field a test
// sets itself, and it has to do so after the log is reset.
struct DialogLog {
  std::vector<int> commands;
  int initFocusCandidate = 0;
  bool endOnCommand = false;
};

// The dialog procedure is a plain callback that is handed no test object, so it shares this static
// with the tests. It outlives a single test, hence the resets before a dialog is opened.
DialogLog& Log() {
  static DialogLog log;
  return log;
}

// TRUE for WM_INITDIALOG lets the dialog manager give the focus to the control named in wParam,
// whose id is noted here. FALSE hands any other message back to the dialog manager for its default
// handling.
INT_PTR CALLBACK TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      Log().initFocusCandidate = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
      return TRUE;
    case WM_COMMAND:
      Log().commands.push_back(LOWORD(wParam));
      if (Log().endOnCommand) {
        // The command's id becomes the result that the modal call returns, so a test can tell
        // which button ended the dialog.
        EndDialog(dialog, LOWORD(wParam));
      }
      return TRUE;
    default:
      return FALSE;
  }
}

// Static label, name field stand-in (a button), browse, a non-tab-stop, OK 1005, CANCEL 1006.
DialogTemplate FormTemplate(DWORD okStyle = BS_PUSHBUTTON) {
  DialogTemplate t{};
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT | WS_VISIBLE;
  t.cx = 137;
  t.cy = 141;
  t.caption = u"個別設定";
  t.fontFace = u"System";
  t.pointSize = 8;
  // The order here is the tab order. The label and 1004 lack WS_TABSTOP, which leaves the ring
  // 1003, 1005, 1006. The last four numbers of a row are x, y, width and height in dialog units.
  t.controls = {
      {u"STATIC", u"プログラム名", -1, WS_VISIBLE | SS_LEFT, 0, 5, 5, 44, 10},
      {u"BUTTON", u"参照", 1003, WS_VISIBLE | WS_TABSTOP, 0, 5, 55, 45, 15},
      {u"BUTTON", u"skip", 1004, WS_VISIBLE, 0, 55, 55, 45, 15},
      {u"BUTTON", u"OK", 1005, WS_VISIBLE | WS_TABSTOP | okStyle, 0, 5, 120, 50, 15},
      {u"BUTTON", u"CANCEL", 1006, WS_VISIBLE | WS_TABSTOP, 0, 60, 120, 50, 15},
  };
  return t;
}

// The log is reset before the dialog is created, since WM_INITDIALOG arrives inside the create
// call and a later reset would wipe the focus candidate. A failed creation comes back as null.
HWND OpenModeless(const DialogTemplate& t) {
  Log() = DialogLog{};
  HWND dialog = CreateDialogIndirectParamW(nullptr, &t, nullptr, TestDialogProc, 0);
  Pump();
  return dialog;
}

TEST(Dialog, CreatesControlsAndFocusesTheFirstTabStop) {
  Fresh();
  DialogTemplate t = FormTemplate();
  HWND dialog = OpenModeless(t);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Log().initFocusCandidate, 1003);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1003);
  EXPECT_EQ(GetActiveWindow(), dialog);
  // Dialog units follow the font: MapDialogRect agrees with the control rectangles.
  RECT unitRect{5, 120, 55, 135};
  // The rectangle is the template's OK button written as edges: 5 + 50 = 55 and 120 + 15 = 135.
  // MapDialogRect turns it into pixels in place.
  MapDialogRect(dialog, &unitRect);
  RECT ok;
  GetWindowRect(GetDlgItem(dialog, 1005), &ok);
  // GetWindowRect gives screen coordinates while the mapped units count from the client area, so
  // the client origin is subtracted before the two are compared.
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  EXPECT_EQ(ok.left - origin.x, unitRect.left);
  EXPECT_EQ(ok.bottom - origin.y, unitRect.bottom);
  EXPECT_GT(unitRect.right - unitRect.left, 50);  // a dialog unit is more than a pixel here
  WCHAR text[16];
  EXPECT_EQ(GetDlgItemTextW(dialog, 1006, text, 16), 6u);
  SetDlgItemTextW(dialog, 1006, u"やめる");
  EXPECT_EQ(GetDlgItemTextW(dialog, 1006, text, 16), 3u);
  // An unknown control id yields length 0 and also empties the buffer, which still held the text
  // of the call before; the next check depends on that.
  EXPECT_EQ(GetDlgItemTextW(dialog, 999, text, 16), 0u);
  EXPECT_EQ(text[0], 0);
  EXPECT_NE(LOWORD(GetDialogBaseUnits()), 0);
}

TEST(Dialog, KeysOfTheDialogManager) {
  struct Case {
    const char* what;
    DWORD okStyle;
    std::vector<std::pair<int, std::uint32_t>> keys;  // key presses with modifiers
    int focusAfter;
    std::vector<int> commands;
  };
  // Focus starts on 1003. One Tab passes over 1004 to 1005; three go 1005, 1006 and round to 1003;
  // Shift+Tab goes backwards past the start to 1006. Enter and Space leave the focus where it was
  // and add one command.
  const Case cases[] = {
      {"Tab moves on, skipping a control without WS_TABSTOP",
       BS_PUSHBUTTON,
       {{VK_TAB, 0}},
       1005,
       {}},
      {"Tab wraps around", BS_PUSHBUTTON, {{VK_TAB, 0}, {VK_TAB, 0}, {VK_TAB, 0}}, 1003, {}},
      {"Shift+Tab goes back", BS_PUSHBUTTON, {{VK_TAB, tapcel::backend::kShift}}, 1006, {}},
      {"Escape sends IDCANCEL", BS_PUSHBUTTON, {{VK_ESCAPE, 0}}, 1003, {IDCANCEL}},
      {"Enter presses the focused push button", BS_PUSHBUTTON, {{VK_RETURN, 0}}, 1003, {1003}},
      {"Space presses the focused button", BS_PUSHBUTTON, {{VK_SPACE, 0}}, 1003, {1003}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    DialogTemplate t = FormTemplate(c.okStyle);
    HWND dialog = OpenModeless(t);
    for (auto [vk, modifiers] : c.keys) {
      // Shift is pressed as a key of its own before the Tab and released after it, so the key
      // state agrees with the modifiers passed along with the Tab.
      if (modifiers & tapcel::backend::kShift) {
        headless::InjectKey(VK_SHIFT, true);
      }
      headless::InjectKey(vk, true, false, modifiers);
      headless::InjectKey(vk, false, false, modifiers);
      if (modifiers & tapcel::backend::kShift) {
        headless::InjectKey(VK_SHIFT, false);
      }
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // The dialog manager gets each message first. What it reports as handled must not be
      // dispatched as well, or the control would receive the same key a second time.
      if (!IsDialogMessageW(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focusAfter);
    EXPECT_EQ(Log().commands, c.commands);
  }
}

TEST(Dialog, EnterWithoutAFocusedPushButton) {
  struct Case {
    const char* what;
    DWORD okStyle;
    int command;
  };
  const Case cases[] = {{"no default button: IDOK", BS_PUSHBUTTON, IDOK},
                        {"the default push button", BS_DEFPUSHBUTTON, 1005}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    DialogTemplate t = FormTemplate(c.okStyle);
    HWND dialog = OpenModeless(t);
    // The id is in the low word and DC_HASDEFID in the high word. Both rows expect the flag,
    // including the one where no button has the default style and the id is IDOK.
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(c.command, DC_HASDEFID));
    // A key for the static label: no push button has the focus.
    MSG msg{GetDlgItem(dialog, -1), WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
    EXPECT_TRUE(IsDialogMessageW(dialog, &msg));
    // In the first case IDOK arrives although no control in the template carries that id; its OK
    // button is 1005.
    EXPECT_EQ(Log().commands, std::vector<int>{c.command});
  }
}

TEST(Dialog, ModalRunsNestedWithTheOwnerDisabled) {
  Fresh();
  HWND owner = CreateRecorded(u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
  Pump();
  Log() = DialogLog{};
  Log().endOnCommand = true;
  bool ownerWasDisabled = false;
  int step = 0;
  // The modal call below does not return until the dialog has ended, so the input has to come from
  // a callback that runs while its loop waits. The first call injects the keys and returns true;
  // later calls return false, meaning there is nothing more to give.
  headless::SetIdleCallback([&] {
    if (step++ > 0) {
      return false;
    }
    // Sampled here because the owner is disabled just while the dialog runs; by the time the call
    // returns it is enabled again.
    ownerWasDisabled = !IsWindowEnabled(owner);
    headless::InjectKey(VK_TAB, true);  // to OK
    headless::InjectKey(VK_TAB, false);
    headless::InjectKey(VK_SPACE, true);
    headless::InjectKey(VK_SPACE, false);
    return true;
  });
  DialogTemplate t = FormTemplate();
  t.style &= ~static_cast<DWORD>(WS_VISIBLE);  // modal dialogs show anyway
  // Tab moves the focus from 1003 to 1005, Space presses it, and the WM_COMMAND handler ends the
  // dialog with 1005. Afterwards the owner is the single window left.
  INT_PTR result = DialogBoxIndirectParamW(nullptr, &t, owner, TestDialogProc, 0);
  EXPECT_EQ(result, 1005);
  EXPECT_TRUE(ownerWasDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(tapcel::user::CountLiveWindows(), 1);
}

TEST(Dialog, QuitInsideTheModalLoopEndsItAndIsPostedAgain) {
  Fresh();
  Log() = DialogLog{};
  // The quit is already waiting when the dialog opens, so the modal loop is the first to take it.
  // Unless it were posted again, the GetMessageW loop below would have nothing to end it, and the
  // exit code 4 would be lost.
  PostQuitMessage(4);
  DialogTemplate t = FormTemplate();
  DialogBoxIndirectParamW(nullptr, &t, nullptr, TestDialogProc, 0);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(msg.wParam, 4u);
}

TEST(Dialog, ATemplateClassNamesTheWindowWhichTheDialogManagerStillRuns) {
  Fresh();
  WNDCLASSW own{};
  own.lpfnWndProc = &DefDlgProcW;
  // A class that uses DefDlgProcW must reserve these extra bytes, because the DWLP_ values of a
  // dialog are kept there.
  own.cbWndExtra = DLGWINDOWEXTRA;
  own.lpszClassName = u"OwnDialogClass";
  ASSERT_NE(RegisterClassW(&own), 0);
  DialogTemplate t = FormTemplate();
  t.className = u"OwnDialogClass";
  HWND dialog = OpenModeless(t);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(FindWindowW(u"OwnDialogClass", nullptr), dialog);
  EXPECT_EQ(Log().initFocusCandidate, 1003);
  MSG escape{GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageW(dialog, &escape));
  EXPECT_EQ(Log().commands, std::vector<int>{IDCANCEL});
  // As for any window, a class nobody registered gives no dialog.
  t.className = u"NoSuchClass";
  EXPECT_EQ(OpenModeless(t), nullptr);
}

// For an ordinary message TRUE means handled, and the sender then receives DWLP_MSGRESULT instead
// of the TRUE itself. The value therefore has to be stored before returning.
INT_PTR CALLBACK ResultProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_USER + 4) {
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 77);
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

TEST(Dialog, HandledMessagesAnswerWithMsgResult) {
  Fresh();
  DialogTemplate t = FormTemplate();
  HWND dialog = CreateDialogIndirectParamW(nullptr, &t, nullptr, ResultProc, 0);
  EXPECT_EQ(SendMessageW(dialog, WM_USER + 4, 0, 0), 77);
  EXPECT_EQ(SendMessageW(dialog, WM_USER + 5, 0, 0), 0);
  // WM_CLOSE of a dialog becomes IDCANCEL, which this procedure does not handle.
  SendMessageW(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_EQ(CreateDialogIndirectParamW(nullptr, nullptr, nullptr, ResultProc, 0), nullptr);
  // Failure is -1 here, not null, since the call returns a dialog result and not a window handle.
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(555), nullptr, ResultProc, 0), -1);
}

// A control whose data counts its own end, so a test sees when its window lets it go.
int& DataFreed() {
  static int freed = 0;
  return freed;
}

// The base destructor is virtual, so the count also rises when the data is deleted through a
// ControlData pointer.
struct CountedData : tapcel::user::ControlData {
  ~CountedData() override { ++DataFreed(); }
};

// The result is unused; the call is there so that a window of this class has CountedData attached.
// However many messages a window receives, the test expects one data object for it.
LRESULT CALLBACK CountedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  tapcel::user::ControlDataOf<CountedData>(hwnd);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(Dialog, DestroyingADialogFreesItsDataAndItsControlsAndAHandleGivenAgainStartsBare) {
  Fresh();
  WNDCLASSW counted{};
  counted.lpfnWndProc = CountedProc;
  counted.lpszClassName = u"Counted";
  ASSERT_NE(RegisterClassW(&counted), 0);
  DialogTemplate t = FormTemplate();  // its own font, which goes with it
  t.controls.push_back({u"Counted", nullptr, 1010, WS_VISIBLE, 0, 5, 80, 40, 10});
  t.controls.push_back({u"LISTBOX", nullptr, 1011, WS_VISIBLE, 0, 5, 95, 40, 20});
  HWND dialog = OpenModeless(t);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(tapcel::gdi::CountLiveObjects().fonts, 1);
  // A control inside a control goes with the dialog too.
  CreateWindowExW(0, u"Counted", nullptr, WS_CHILD, 0, 0, 5, 5, GetDlgItem(dialog, 1010), nullptr,
                  nullptr, nullptr);
  // The handle is fetched while the dialog still lives, for use after its end as the value a new
  // window should receive.
  HWND list = GetDlgItem(dialog, 1011);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"row"));
  // The counter is static, so it is set to zero right before the destruction it is meant to
  // measure.
  DataFreed() = 0;
  DestroyWindow(dialog);
  EXPECT_EQ(tapcel::user::CountLiveWindows(), 0);
  EXPECT_EQ(tapcel::gdi::CountLiveObjects().fonts, 0);
  RECT units{0, 0, 4, 8};
  EXPECT_FALSE(MapDialogRect(dialog, &units));

  // The handle counter wound back gives the list box's handle to a new one, which has no rows.
  HWND parent = CreateRecorded(u"p", WS_POPUP, 0, 0, 60, 60);
  // The new parent is created before the counter is wound back, otherwise the parent would take
  // the old handle itself. Handles advance by 4, so starting 4 below the old one makes the next
  // window receive it.
  tapcel::user::State().nextWindow = reinterpret_cast<std::uintptr_t>(list) - 4;
  HWND again = CreateWindowExW(0, u"LISTBOX", nullptr, WS_CHILD, 0, 0, 50, 50, parent, nullptr,
                               nullptr, nullptr);
  ASSERT_EQ(again, list);
  EXPECT_EQ(SendMessageW(again, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageW(again, LB_GETCURSEL, 0, 0), LB_ERR);

  // The data's memory goes back with its windows' at the next wait.
  EXPECT_EQ(DataFreed(), 0);
  // Runs the postponed work directly, without a message loop. Two objects end: that of control
  // 1010 and that of the window created inside it.
  tapcel::base::RunIdleWork();
  EXPECT_EQ(DataFreed(), 2);
}

}  // namespace
