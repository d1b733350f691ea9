// The real settings editor, run from its entry function on the headless backend.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/backend/headless/headless.h"
#include "platform/base/layer_state.h"
#include "platform/crt/utf.h"
#include "programlist/program_list.h"
#include "settings/entry_store.h"
#include "settings/resource.h"
#include "settings/tapcel_setting.h"

namespace {

namespace fs = std::filesystem;
using tapcel::headless::ScreenPixel;

constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 640;

// A test writes the list file, hands Run a series of steps, and then reads the file back. A step
// injects input or sends messages, and the following step checks the outcome, once the editor has
// had its turn. The same series goes on through the main window, the entry dialog and the message
// boxes, since whichever is open waits for input in its turn.
class SettingsWindow : public testing::Test {
 protected:
  // The list is removed before the test body, so a test that does not call WriteList starts the
  // editor without a file. Removing a file that is not there is no error.
  void SetUp() override {
    listPath_ = tapcel::crt::Utf8FromUtf16(ProgramListPath());
    fs::remove(listPath_);
    tapcel::headless::Install(kScreenWidth, kScreenHeight);
  }
  // A picker left in place would be found by the next test. The idle callback still refers to
  // locals of a Run that has returned, so it is dropped before the layer is reset.
  void TearDown() override {
    fs::remove(listPath_);
    fs::remove(PickerPath());
    tapcel::headless::SetIdleCallback(nullptr);
    tapcel::Layer().Reset();
  }

  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // editor starts.
  void WriteList(const std::string& text) { std::ofstream(listPath_, std::ios::binary) << text; }
  // A missing file and an empty one both give "", so a test that must tell them apart checks that
  // the file exists as well.
  std::string ReadList() const {
    std::ifstream in(listPath_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs the editor from its entry function; each step runs when it waits for input, and the
  // last one must end it. Gives the exit code.
  int Run(std::vector<std::function<void()>> steps) {
    std::size_t next = 0;
    // The callback holds references to next and steps, so it is valid only while Run is active. It
    // gives false once the steps have run out.
    tapcel::headless::SetIdleCallback([&]() {
      if (next == steps.size()) {
        return false;
      }
      // The index moves on before the call: should a step itself come to wait for input, the step
      // after it runs, not the same one again.
      steps[next++]();
      return true;
    });
    const int code = WinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    // An expectation and not an assertion, so the exit code is still returned. With no steps, as
    // for a second start, 0 equals 0 and this passes.
    EXPECT_EQ(next, steps.size()) << "the editor ended before all steps ran";
    return code;
  }

  // The picker library is looked for beside the executable.
  fs::path PickerPath() const { return fs::path(listPath_).parent_path() / "gsgetfile.so"; }
  // The copy goes to a second name in the same folder and is then renamed over the real one. A
  // process that still has the old library loaded keeps the old file, while the name leads to the
  // new one. Overwriting is allowed for the copy, in case a stopped run left one behind.
  void PlantPicker(const char* library) {
    const fs::path planted = PickerPath().string() + ".new";
    fs::copy_file(library, planted, fs::copy_options::overwrite_existing);
    fs::rename(planted, PickerPath());  // a new file, never one rewritten under a mapping
  }

  static HWND MainWindow() { return FindWindowW(u"TAPCELSETTING", u"TapcelSetting"); }

  std::string listPath_;
};

// The unit of the rectangle depends on the test: pixels of the main window's client area in one,
// dialog units in the other. Right and bottom are the edges just past the control, so {5, 5, 130,
// 205} is 125 wide and 200 high.
struct Place {
  int id;
  const char16_t* text;
  RECT rect;
};

// This is the exact form the editor saves, with a param line even when it is empty, so files can
// be compared byte for byte. Only B has a parameter, which shows whether it travels with its entry
// when rows move.
const char kThreeEntries[] =
    "[prog]\nname=A\npath=/a\nparam=\n[prog]\nname=B\npath=/b\nparam=-b\n"
    "[prog]\nname=C\npath=/c\nparam=\n";

// The release carries the same modifiers as the press, so a Shift+Tab is a whole keystroke with
// Shift held.
void Key(int vk, std::uint32_t modifiers = 0) {
  tapcel::headless::InjectKey(vk, true, false, modifiers);
  tapcel::headless::InjectKey(vk, false, false, modifiers);
}

// One event goes out for each UTF-16 unit, to whatever has the focus: "メモ" sends two. The caller
// must have moved the focus to the right field first.
void Type(const std::u16string& text) {
  for (char16_t c : text) {
    tapcel::headless::InjectChar(c);
  }
}

RECT ScreenRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// A click in the middle of a control.
void Click(HWND parent, int id) {
  // The point is in screen coordinates at scale 1. The test at scale two needs its own click
  // function, which multiplies the coordinates first.
  const RECT r = ScreenRect(GetDlgItem(parent, id));
  tapcel::headless::InjectClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The origin is that of the parent's client area, not of its frame, so a caption or border does
// not shift the result. With a client origin at x = 10, a control at screen x = 140 gives 130.
RECT RectInParent(HWND control) {
  RECT r = ScreenRect(control);
  POINT origin{0, 0};
  ClientToScreen(GetParent(control), &origin);
  OffsetRect(&r, -origin.x, -origin.y);
  return r;
}

// Text longer than 255 units is cut, as the buffer also holds the terminating zero.
std::u16string Text(HWND hwnd) {
  char16_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return text;
}

// Reads what the list control shows, not what EntryStore holds; the two can differ in order and in
// number, and the tests check them separately.
std::vector<std::u16string> Rows() {
  std::vector<std::u16string> rows;
  const int count = static_cast<int>(SendMessageW(g_hwndEntryList, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // LB_GETTEXT is given no buffer size, so a row's text and its zero must fit in these 100
    // units.
    char16_t text[100] = {};
    SendMessageW(g_hwndEntryList, LB_GETTEXT, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(text));
    rows.push_back(text);
  }
  return rows;
}

// Gives LB_ERR, which is -1, when no row is selected.
int Selected() {
  return static_cast<int>(SendMessageW(g_hwndEntryList, LB_GETCURSEL, 0, 0));
}

// Found by its title alone. The result is null when the dialog is closed, which the tests use to
// check that it has ended.
HWND EntryDialog() {
  return FindWindowW(nullptr, u"個別設定");
}

std::u16string Field(int id) {
  return Text(GetDlgItem(EntryDialog(), id));
}

// The texts of a message box's lines and button, top to bottom.
std::vector<std::u16string> ChildTexts(HWND hwnd) {
  std::vector<std::u16string> texts;
  for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    texts.push_back(Text(child));
  }
  return texts;
}

using Names = std::vector<std::u16string>;

TEST_F(SettingsWindow, ControlsSitAtTheirPixelPlacesWithTheirTexts) {
  WriteList(kThreeEntries);
  Run({[] {
    const HWND main = MainWindow();
    // A failed assertion leaves this step only, not the test, and so skips the F2 that ends the
    // editor.
    ASSERT_NE(main, nullptr);
    const std::vector<Place> places = {
        {IDC_ENTRY_LIST, u"", {5, 5, 130, 205}},
        {IDC_MOVE_UP, u"上へ移動", {130, 5, 220, 35}},
        {IDC_MOVE_DOWN, u"下へ移動", {130, 40, 220, 70}},
        {IDC_MOVE_TO_END, u"最後尾へ", {130, 75, 220, 105}},
        {IDC_ADD, u"追加", {5, 205, 75, 235}},
        {IDC_EDIT, u"編集", {80, 205, 150, 235}},
        {IDC_DELETE, u"削除", {155, 205, 225, 235}},
    };
    for (const Place& p : places) {
      SCOPED_TRACE(p.id);
      const HWND control = GetDlgItem(main, p.id);
      ASSERT_NE(control, nullptr);
      const RECT r = RectInParent(control);
      EXPECT_TRUE(EqualRect(&r, &p.rect))
          << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
      EXPECT_EQ(Text(control), p.text);
    }
    EXPECT_EQ(Rows(), (Names{u"A", u"B", u"C"}));
    EXPECT_EQ(Selected(), -1);
    // What shows: the list's frame, a row's text, a button's face, the soft keys.
    POINT o{0, 0};
    // The sample points follow from the places above: x = 5 is the list's first column, y = 150 is
    // below its three rows, (135, 30) is inside the "up" button near its corner, away from the
    // text, and x = 230 is past the right edge of the buttons.
    ClientToScreen(main, &o);
    EXPECT_EQ(ScreenPixel(o.x + 5, o.y + 100), 0x000000u);    // the list's left border
    EXPECT_EQ(ScreenPixel(o.x + 60, o.y + 150), 0xFFFFFFu);   // its empty rows
    EXPECT_EQ(ScreenPixel(o.x + 135, o.y + 30), 0xC0C0C0u);   // a button's face
    EXPECT_EQ(ScreenPixel(o.x + 230, o.y + 150), 0xFFFFFFu);  // the white background
    const HWND bar = tapcel::user::FooterOf(main);
    ASSERT_NE(bar, nullptr);
    const RECT strip = ScreenRect(bar);
    EXPECT_EQ(strip.bottom - strip.top, 26);
    Key(VK_F2);
  }});
}

TEST_F(SettingsWindow, ClicksAndKeysMoveRowsAndTheSoftKeySaves) {
  WriteList(kThreeEntries);
  // The window does not exist until Run starts the editor, so the variable's address is kept here
  // and its value read inside the step.
  const HWND* list = &g_hwndEntryList;
  Run({[&] {
         // A click on the third row (rows are the font's height and two pixels).
         const RECT r = ScreenRect(*list);
         // The click lands 43 pixels below the list's top. With one pixel of border and rows of
         // 18, the third row covers 37 to 54.
         tapcel::headless::InjectClick(r.left + 20, r.top + 1 + 2 * 1 + 2 * 16 + 8);
       },
       [] {
         ASSERT_EQ(Selected(), 2);
         Click(MainWindow(), IDC_MOVE_UP);
       },
       [] {
         // The selection follows the moved row from 2 to 1, so the next click moves the same entry
         // again without selecting it anew.
         EXPECT_EQ(Rows(), (Names{u"A", u"C", u"B"}));
         EXPECT_EQ(Selected(), 1);
         Click(MainWindow(), IDC_MOVE_UP);
       },
       [] {
         EXPECT_EQ(Rows(), (Names{u"C", u"A", u"B"}));
         EXPECT_EQ(Selected(), 0);
         Click(MainWindow(), IDC_MOVE_UP);  // the first row stays
       },
       [] {
         EXPECT_EQ(Selected(), 0);
         // The arrow key must reach the list, wherever the clicks on the button left the focus. It
         // moves the selection and leaves the order of the rows alone.
         SetFocus(g_hwndEntryList);
         Key(VK_DOWN);
       },
       [] {
         EXPECT_EQ(Selected(), 1);
         // Ctrl+A and Ctrl+Q do nothing.
         Key('A', tapcel::backend::kControl);
         Key('Q', tapcel::backend::kControl);
       },
       [] {
         EXPECT_EQ(Rows(), (Names{u"C", u"A", u"B"}));
         EXPECT_EQ(Selected(), 1);
         EXPECT_NE(MainWindow(), nullptr);
         Key(VK_F1);  // "OK"
       }});
  // The file has the rows' order, and B has kept its parameter.
  EXPECT_EQ(ReadList(),
            "[prog]\nname=C\npath=/c\nparam=\n[prog]\nname=A\npath=/a\nparam=\n"
            "[prog]\nname=B\npath=/b\nparam=-b\n");
  EXPECT_EQ(EntryStore::Count(), 0);  // emptied when the program ends
}

// On a screen that shows each device pixel as 2 x 2 pixels, clicks at the doubled places land on
// the rows and buttons under them.
TEST_F(SettingsWindow, AtScaleTwoClicksOnTheDoubledRowsAndButtonsLand) {
  constexpr int kScale = 2;
  // Replaces the screen made by SetUp, and must come before Run creates the windows. Both sides
  // are doubled along with the scale, so the device area is still 480 by 640.
  tapcel::headless::Install(kScreenWidth * kScale, kScreenHeight * kScale, kScale);
  WriteList(kThreeEntries);
  // Takes device pixels: x = 20 covers screen pixels 40 and 41, and 41 is sent. Halved and rounded
  // down that is 20 again; rounded up it would be 21.
  const auto clickAt = [](int deviceX, int deviceY) {
    // The last pixel of the device pixel's block, so a click divided back wrongly misses it.
    tapcel::headless::InjectClick(deviceX * kScale + 1, deviceY * kScale + 1);
  };
  tapcel::backend::Rect window{};
  Run({[&] {
         // The surface exists only while the editor runs, so its size is taken here and checked
         // after Run.
         window = tapcel::headless::SurfaceRect(tapcel::headless::FocusedSurface());
         const RECT r = ScreenRect(g_hwndEntryList);
         clickAt(r.left + 20, r.top + 1 + 2 * 1 + 2 * 16 + 8);  // the third row
       },
       [&] {
         EXPECT_EQ(Selected(), 2);
         const RECT r = ScreenRect(GetDlgItem(MainWindow(), IDC_MOVE_UP));
         clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
       },
       [] {
         EXPECT_EQ(Rows(), (Names{u"A", u"C", u"B"}));
         Key(VK_F1);  // "OK"
       }});
  EXPECT_EQ(window.width, 240 * kScale) << "the device's working area, twice as large";
  EXPECT_EQ(ReadList(),
            "[prog]\nname=A\npath=/a\nparam=\n[prog]\nname=C\npath=/c\nparam=\n"
            "[prog]\nname=B\npath=/b\nparam=-b\n");
}

TEST_F(SettingsWindow, TabMovesThroughTheButtonsAndSpacePressesOne) {
  WriteList(kThreeEntries);
  Run({[] {
         EXPECT_EQ(GetFocus(), g_hwndEntryList);
         // Selecting by message, without a click, leaves the focus on the list, where the walk
         // with Tab starts.
         SendMessageW(g_hwndEntryList, LB_SETCURSEL, 0, 0);
         Key(VK_TAB);
       },
       [] {
         EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_MOVE_UP);
         Key(VK_TAB);
       },
       [] {
         EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_MOVE_DOWN);
         Key(VK_SPACE);
       },
       [] {
         // Space moved A from the first row to the second. The focus stayed on the button, so
         // Shift+Tab goes back from there to "up".
         EXPECT_EQ(Rows(), (Names{u"B", u"A", u"C"}));
         Key(VK_TAB, tapcel::backend::kShift);
       },
       [] {
         EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_MOVE_UP);
         Key(VK_F2);  // "CANCEL"
       }});
  EXPECT_EQ(ReadList(), kThreeEntries);
}

TEST_F(SettingsWindow, DeleteThenCancelLeavesTheFileAndTheCloseButtonCancels) {
  WriteList(kThreeEntries);
  Run({[] {
         SendMessageW(g_hwndEntryList, LB_SETCURSEL, 1, 0);
         Click(MainWindow(), IDC_DELETE);
       },
       [] {
         EXPECT_EQ(Rows(), (Names{u"A", u"C"}));
         EXPECT_EQ(Selected(), -1);
         // The entry leaves the store at once; the file is not touched until "OK", so closing the
         // window now loses the deletion.
         EXPECT_EQ(EntryStore::Count(), 2);
         tapcel::headless::InjectCloseRequest(tapcel::user::SurfaceIdOf(MainWindow()));
       }});
  EXPECT_EQ(ReadList(), kThreeEntries);
}

TEST_F(SettingsWindow, TheEntryDialogIsLaidOutFromDialogUnitsInTabOrder) {
  Run({[] { Click(MainWindow(), IDC_ADD); },
       [] {
         const HWND dialog = EntryDialog();
         ASSERT_NE(dialog, nullptr);
         const std::vector<Place> places = {
             {IDC_NAME_FIELD, u"", {5, 15, 79, 29}},
             {IDC_PATH_FIELD, u"", {5, 40, 135, 54}},
             {IDC_BROWSE, u"参照", {5, 55, 50, 70}},
             {IDC_PARAM_FIELD, u"", {5, 85, 79, 99}},
             {IDC_ENTRY_OK, u"OK", {5, 115, 50, 130}},
             {IDC_ENTRY_CANCEL, u"CANCEL", {90, 115, 135, 130}},
         };
         for (const Place& p : places) {
           SCOPED_TRACE(p.id);
           // MapDialogRect converts in place, so it works on a copy. The pixels depend on the
           // dialog's font, and so the table holds dialog units.
           RECT expected = p.rect;
           MapDialogRect(dialog, &expected);
           const RECT r = RectInParent(GetDlgItem(dialog, p.id));
           EXPECT_TRUE(EqualRect(&r, &expected))
               << r.left << "," << r.top << "-" << r.right << "," << r.bottom << " for "
               << expected.left << "," << expected.top << "-" << expected.right << ","
               << expected.bottom;
           EXPECT_EQ(Text(GetDlgItem(dialog, p.id)), p.text);
         }
         std::vector<std::u16string> labels;
         for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
              child = GetWindow(child, GW_HWNDNEXT)) {
           // The labels share one id, so GetDlgItem cannot tell them apart; walking the children
           // finds all three, in order.
           if (GetDlgCtrlID(child) == IDC_STATIC) {
             labels.push_back(Text(child));
           }
         }
         EXPECT_EQ(labels, (Names{u"プログラム名", u"プログラムパス", u"パラメータ"}));
         EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME_FIELD);
         // The main window is disabled while the dialog is open, which makes the dialog modal.
         EXPECT_FALSE(IsWindowEnabled(MainWindow()));
         Key(VK_TAB);
       },
       [] {
         EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_PATH_FIELD);
         Key(VK_TAB);
       },
       [] {
         EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_BROWSE);
         Key(VK_TAB);
       },
       [] {
         EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_PARAM_FIELD);
         Key(VK_TAB);
       },
       [] {
         EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_ENTRY_OK);
         Key(VK_TAB);
       },
       [] {
         EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_ENTRY_CANCEL);
         Key(VK_TAB);
       },
       [] {
         // Tab wraps from the last control to the first, and the Shift+Tab below wraps the other
         // way.
         EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME_FIELD);
         Key(VK_TAB, tapcel::backend::kShift);
       },
       [] {
         EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_ENTRY_CANCEL);
         Key(VK_SPACE);  // CANCEL
       },
       [] {
         EXPECT_EQ(EntryDialog(), nullptr);
         EXPECT_EQ(Rows(), Names{});
         Key(VK_F1);  // an empty list saves an empty file
       }});
  // Checked apart from the text, since ReadList also gives "" when there is no file.
  EXPECT_TRUE(fs::exists(listPath_));
  EXPECT_EQ(ReadList(), "");
}

TEST_F(SettingsWindow, AnEntryTypedInTheDialogIsAddedByEnterAndSaved) {
  WriteList(kThreeEntries);
  Run({[] {
         SendMessageW(g_hwndEntryList, LB_SETCURSEL, 0, 0);
         Click(MainWindow(), IDC_ADD);
       },
       [] {
         Type(u"メモ");
         Key(VK_TAB);
         Type(u"/usr/bin/mousepad");
         // Two Tabs, because the browse button lies between the path and the parameter fields.
         Key(VK_TAB);
         Key(VK_TAB);
         Type(u"--new");
       },
       [] {
         EXPECT_EQ(Field(IDC_NAME_FIELD), u"メモ");
         EXPECT_EQ(Field(IDC_PARAM_FIELD), u"--new");
         Key(VK_RETURN);
       },
       [] {
         EXPECT_EQ(EntryDialog(), nullptr);
         EXPECT_EQ(Rows(), (Names{u"A", u"B", u"C", u"メモ"}));
         // The new entry went to the end of the list although the first row was selected, and that
         // row is still selected.
         EXPECT_EQ(Selected(), 0);
         Key(VK_F1);
       }});
  EXPECT_EQ(ReadList(), std::string(kThreeEntries) +
                            "[prog]\nname=メモ\npath=/usr/bin/mousepad\nparam=--new\n");
}

TEST_F(SettingsWindow, ADuplicateNameIsWarnedAndTheDialogStaysWithItsFields) {
  WriteList(kThreeEntries);
  Run({[] { Click(MainWindow(), IDC_ADD); },
       [] {
         Type(u"B");
         Key(VK_TAB);
         Type(u"/typed");
         Click(EntryDialog(), IDC_ENTRY_OK);
       },
       [] {
         const HWND box = FindWindowW(nullptr, u"警告");
         ASSERT_NE(box, nullptr);
         // The message is two sentences held by separate children of the box, so each is looked
         // for as a text of its own.
         const std::vector<std::u16string> texts = ChildTexts(box);
         EXPECT_NE(std::find(texts.begin(), texts.end(), u"同名の設定が存在します。"), texts.end());
         EXPECT_NE(std::find(texts.begin(), texts.end(), u"プログラム名を変更してください。"),
                   texts.end());
         Key(VK_RETURN);
       },
       [] {
         EXPECT_EQ(FindWindowW(nullptr, u"警告"), nullptr);
         ASSERT_NE(EntryDialog(), nullptr);
         EXPECT_EQ(Field(IDC_NAME_FIELD), u"B");
         EXPECT_EQ(Field(IDC_PATH_FIELD), u"/typed");
         EXPECT_EQ(Rows(), (Names{u"A", u"B", u"C"}));
         // The refused entry is not in the store either, so a later "OK" in the main window could
         // not save it.
         EXPECT_EQ(EntryStore::Count(), 3);
         // The window manager's close button of the dialog cancels it.
         tapcel::headless::InjectCloseRequest(tapcel::user::SurfaceIdOf(EntryDialog()));
       },
       [] {
         EXPECT_EQ(EntryDialog(), nullptr);
         EXPECT_EQ(Rows(), (Names{u"A", u"B", u"C"}));
         Key(VK_F2);
       }});
}

TEST_F(SettingsWindow, EditFillsTheFieldsAndReplacesTheRowInPlace) {
  WriteList(kThreeEntries);
  Run({[] { Click(MainWindow(), IDC_EDIT); },  // nothing selected: nothing opens
       [] {
         EXPECT_EQ(EntryDialog(), nullptr);
         SendMessageW(g_hwndEntryList, LB_SETCURSEL, 1, 0);
         Click(MainWindow(), IDC_EDIT);
       },
       [] {
         EXPECT_EQ(Field(IDC_NAME_FIELD), u"B");
         EXPECT_EQ(Field(IDC_PATH_FIELD), u"/b");
         EXPECT_EQ(Field(IDC_PARAM_FIELD), u"-b");
         // Replaces the whole text of the field, where typed characters would be added to the "B"
         // already there.
         SetDlgItemTextW(EntryDialog(), IDC_NAME_FIELD, u"Bee");
         Key(VK_ESCAPE);  // cancels: nothing changes
       },
       [] {
         EXPECT_EQ(Rows(), (Names{u"A", u"B", u"C"}));
         // Cancelling keeps the selection, so the next click on the edit button opens the same
         // entry without a new selection.
         EXPECT_EQ(Selected(), 1);
         Click(MainWindow(), IDC_EDIT);
       },
       [] {
         SetDlgItemTextW(EntryDialog(), IDC_NAME_FIELD, u"Bee");
         Click(EntryDialog(), IDC_ENTRY_OK);
       },
       [] {
         EXPECT_EQ(Rows(), (Names{u"A", u"Bee", u"C"}));
         EXPECT_EQ(Selected(), -1);
         // The store and the list differ in order here. The store counts from 0, so the edited
         // entry is now its last of three, while its row is still the second. The file checked
         // below follows the rows.
         EXPECT_EQ(std::u16string(EntryStore::At(2)->name), u"Bee");
         Key(VK_F1);
       }});
  EXPECT_EQ(ReadList(),
            "[prog]\nname=A\npath=/a\nparam=\n[prog]\nname=Bee\npath=/b\nparam=-b\n"
            "[prog]\nname=C\npath=/c\nparam=\n");
}

TEST_F(SettingsWindow, AFailedSaveIsToldAndTheWindowStaysWithItsEdits) {
  WriteList(kThreeEntries);
  Run({[] {
         SendMessageW(g_hwndEntryList, LB_SETCURSEL, 0, 0);
         // The deletion gives the window an unsaved change, by which the later steps can tell that
         // the failed save lost nothing.
         Click(MainWindow(), IDC_DELETE);
       },
       [this] {
         // The list file's place taken by a folder: the new file cannot be renamed over it.
         fs::remove(listPath_);
         fs::create_directory(listPath_);
         Key(VK_F1);
       },
       [this] {
         const HWND box = FindWindowW(nullptr, u"保存できません");
         ASSERT_NE(box, nullptr);
         const std::vector<std::u16string> texts = ChildTexts(box);
         // The box names the file that could not be written. The path is kept as UTF-8 and the
         // texts of controls are UTF-16, so it is converted first.
         EXPECT_NE(std::find(texts.begin(), texts.end(), tapcel::crt::Utf16FromUtf8(listPath_)),
                   texts.end());
         Key(VK_RETURN);
       },
       [this] {
         ASSERT_NE(MainWindow(), nullptr);
         EXPECT_EQ(Rows(), (Names{u"B", u"C"}));
         fs::remove(listPath_);
         Key(VK_F1);  // the cause gone, "OK" again saves and ends
       }});
  EXPECT_EQ(ReadList(), "[prog]\nname=B\npath=/b\nparam=-b\n[prog]\nname=C\npath=/c\nparam=\n");
}

// The list shows 36 rows for 40 entries, yet e37 to e40 must be in the saved file, in their old
// places after the rest. A save built from the visible rows alone would drop them.
TEST_F(SettingsWindow, MoreThan36EntriesAreAllWrittenBack) {
  std::string text;
  for (int i = 1; i <= 40; ++i) {
    text += "[prog]\nname=e" + std::to_string(i) + "\npath=/p\nparam=\n";
  }
  WriteList(text);
  Run({[] {
    EXPECT_EQ(Rows().size(), 36u);
    Key(VK_F1);
  }});
  EXPECT_EQ(ReadList(), text);
}

TEST_F(SettingsWindow, ASecondStartRaisesTheFirstAndReadsNothing) {
  WriteList(kThreeEntries);
  // Stands for an editor that is already running: it has the class and title by which the main
  // window is found. The new start must raise it and return 0 without needing a step.
  const auto running = tapcel::headless::AddForeignWindow(u"TAPCELSETTING", u"TapcelSetting");
  EXPECT_EQ(Run({}), 0);
  EXPECT_TRUE(tapcel::headless::WasRaised(running));
  EXPECT_EQ(EntryStore::Count(), 0);
  EXPECT_EQ(tapcel::user::CountLiveWindows(), 0);
}

TEST_F(SettingsWindow, BrowseTakesThePickersFileIntoNameAndPath) {
  PlantPicker(PICKER_WITH_EXPORT);
  Run({[] { Click(MainWindow(), IDC_ADD); },
       [] {
         Type(u"typed");
         SetDlgItemTextW(EntryDialog(), IDC_PARAM_FIELD, u"-x");
         Click(EntryDialog(), IDC_BROWSE);
       },
       [] {
         EXPECT_EQ(Field(IDC_NAME_FIELD), u"tool.exe");
         // The planted picker answers a wrong request with a path such as "/wrong/Flags", so a
         // failure here names the field of the request that was not as expected. The name field
         // gets the last part of the path, in place of what was typed, and the parameter is kept.
         EXPECT_EQ(Field(IDC_PATH_FIELD), u"/opt/Tools/tool.exe");
         EXPECT_EQ(Field(IDC_PARAM_FIELD), u"-x");
         Click(EntryDialog(), IDC_ENTRY_CANCEL);
       },
       [] {
         EXPECT_EQ(Rows(), Names{});  // CANCEL after browsing adds nothing
         Key(VK_F2);
       }});
}

TEST_F(SettingsWindow, WithoutThePickersExportTheOpenFileDialogIsShown) {
  // The null needs its cast because the elements of the list must have one type. It stands for the
  // round with no library at all.
  for (const char* library : {PICKER_WITHOUT_EXPORT, static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(library == nullptr ? "no library" : "a library without the export");
    // Clears away the library of the round before, or the second round would still find it.
    fs::remove(PickerPath());
    if (library != nullptr) {
      PlantPicker(library);
    }
    // Run is called twice in this test, so each round gets a newly installed screen, as SetUp
    // gives it to the other tests.
    tapcel::headless::Install(kScreenWidth, kScreenHeight);
    Run({[] { Click(MainWindow(), IDC_ADD); },
         [] {
           SetDlgItemTextW(EntryDialog(), IDC_NAME_FIELD, u"kept");
           Click(EntryDialog(), IDC_BROWSE);
         },
         [] {
           const HWND picker = FindWindowW(nullptr, u"プログラムを選択する...");
           ASSERT_NE(picker, nullptr);
           const std::vector<std::u16string> texts = ChildTexts(picker);
           EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                                  [](const std::u16string& t) {
                                    // The filter's name is looked for inside the texts, since the
                                    // line that shows it may hold more than the name.
                                    return t.find(u"すべてのﾌｧｲﾙ (*.*)") != std::u16string::npos;
                                  }),
                     texts.end());
           // Escape closes the file dialog alone; the entry dialog under it needs an Escape of its
           // own, and the main window an F2.
           Key(VK_ESCAPE);
         },
         [] {
           EXPECT_EQ(FindWindowW(nullptr, u"プログラムを選択する..."), nullptr);
           EXPECT_EQ(Field(IDC_NAME_FIELD), u"kept");  // a cancelled pick changes nothing
           EXPECT_EQ(Field(IDC_PATH_FIELD), u"");
           Key(VK_ESCAPE);
         },
         [] { Key(VK_F2); }});
  }
}

TEST_F(SettingsWindow, ScreenshotsOfTheMainWindowAndTheEntryDialog) {
  // Without the variable the test is skipped before it starts the editor, so an ordinary run
  // writes no pictures.
  const char* folder = std::getenv("TAPCEL_SETTINGS_SCREENSHOTS");
  if (folder == nullptr) {
    GTEST_SKIP() << "TAPCEL_SETTINGS_SCREENSHOTS names no folder";
  }
  WriteList(
      "[prog]\nname=メモ帳\npath=/usr/bin/mousepad\nparam=\n"
      "[prog]\nname=端末\npath=/usr/bin/xterm\nparam=\n"
      "[prog]\nname=Firefox\npath=/usr/bin/firefox\nparam=\n");
  const std::string main = std::string(folder) + "/settings-main.png";
  const std::string dialog = std::string(folder) + "/settings-dialog.png";
  Run({[&] {
         SendMessageW(g_hwndEntryList, LB_SETCURSEL, 1, 0);
         // Has the new selection painted now, so that the picture taken in the next step shows it.
         UpdateWindow(MainWindow());
       },
       [&] {
         EXPECT_TRUE(
             tapcel::headless::SaveSurfacePng(tapcel::user::SurfaceIdOf(MainWindow()), main));
         Click(MainWindow(), IDC_EDIT);
       },
       [&] {
         EXPECT_TRUE(
             tapcel::headless::SaveSurfacePng(tapcel::user::SurfaceIdOf(EntryDialog()), dialog));
         Key(VK_ESCAPE);
       },
       [] { Key(VK_F2); }});
  std::printf("%s\n%s\n", main.c_str(), dialog.c_str());
}

}  // namespace
