// The open-file dialog on the headless backend, over a folder tree made for each test, driven
// by keys and clicks injected while its modal loop waits.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/aygshell/aygshell.h"
#include "platform/backend/headless/headless.h"
#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/open_dialog_layout.h"
#include "platform/crt/utf.h"
#include "platform/user/user.h"

namespace headless = tapcel::headless;
namespace fs = std::filesystem;
using namespace tapcel::commdlg;

namespace {

// The message box that refuses a missing name is expected to carry this same title.
constexpr char16_t kTitle[] = u"プログラムを選択する...";
// Two pairs; each string ends with its zero and the list with one more.
constexpr char16_t kTwoFilters[] = u"テキスト (*.txt)\0*.txt;*.log\0すべてのﾌｧｲﾙ (*.*)\0*.*\0";
constexpr char16_t kAllFiles[] = u"すべてのﾌｧｲﾙ (*.*)\0*.*\0";
// Fills the path buffer before a call, so that a unit still holding it afterwards shows that
// nothing was written there.
constexpr char16_t kCanary = 0xCAFE;

// A folder tree of its own per test:
//   alpha/ (inner.txt)  beta/  .hidden/  notes.txt  Readme.TXT  image.png  zeta.log  .secret
class OpenDialogTest : public ::testing::Test {
 protected:
  // Builds the tree first, then the headless screen and the owner window, and last a record that
  // is valid as it stands. Tests change just the fields they are about.
  void SetUp() override {
    // mkdtemp writes the made-up name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/commdlg-test-XXXXXX";
    root_ = mkdtemp(pattern);
    fs::create_directories(root_ + "/alpha");
    fs::create_directories(root_ + "/beta");
    fs::create_directories(root_ + "/.hidden");
    for (const char* name :
         {"notes.txt", "Readme.TXT", "image.png", "zeta.log", ".secret", "alpha/inner.txt"}) {
      std::ofstream(root_ + "/" + name) << "x";
    }
    // Kept in a member because the record holds just a pointer to the text, which has to live as
    // long as the dialog may read it.
    initialDir_ = tapcel::crt::Utf16FromUtf8(root_);
    headless::Install(480, 640);
    owner_ = CreateWindowExW(0, u"STATIC", u"owner", WS_POPUP | WS_VISIBLE, 10, 10, 200, 200,
                             nullptr, nullptr, nullptr, nullptr);
    // Handles what creating the owner left in the queue, so that a test's script starts from a
    // settled window.
    tapcel::user::PumpPendingMessages();
    std::fill(std::begin(file_), std::end(file_), kCanary);
    // An empty string at the front, with canaries after it: the dialog starts with no name, and
    // later writes can still be seen.
    file_[0] = 0;
    record_ = OPENFILENAMEW{};
    record_.lStructSize = OPENFILENAME_SIZE_DEVICE;
    record_.hwndOwner = owner_;
    record_.lpstrFilter = kAllFiles;
    record_.lpstrFile = file_;
    // Less than the 120 units of file_, so the last 20 lie outside what the dialog is told it may
    // use.
    record_.nMaxFile = 100;
    record_.lpstrInitialDir = initialDir_.c_str();
    record_.lpstrTitle = kTitle;
    record_.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
  }

  void TearDown() override {
    // The callback holds a pointer to this fixture, so it has to go before the fixture does.
    headless::SetIdleCallback(nullptr);
    fs::remove_all(root_);
  }

  // Steps run one at each wait of the modal loops, in order; each may look at the windows and
  // inject input. Running out of steps while a loop still waits fails the test (the backend
  // aborts), so a dialog that stays open by mistake never hangs it.
  void Script(std::vector<std::function<void()>> steps) {
    // Replaces whatever steps an earlier script left, so a test may call this once for each case.
    steps_.assign(steps.begin(), steps.end());
    headless::SetIdleCallback([this] {
      if (steps_.empty()) {
        return false;
      }
      // The step leaves the queue before it runs, so a wait reached from inside it would go on to
      // the next step and not repeat this one.
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
      return true;
    });
  }

  // The active window, which is the message box while one is up. A test that needs the dialog
  // behind a box has to keep its handle from an earlier step.
  static HWND Dialog() { return GetActiveWindow(); }

  static std::vector<std::u16string> Rows() {
    HWND list = GetDlgItem(Dialog(), kFileListId);
    std::vector<std::u16string> rows;
    int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // LB_GETTEXTLEN leaves out the terminating zero, but LB_GETTEXT writes it. It lands on the
      // string's own terminator, where storing a zero is allowed.
      std::u16string row(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)), u'\0');
      SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data()));
      rows.push_back(row);
    }
    return rows;
  }

  static std::u16string Text(HWND hwnd) {
    char16_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
  }

  // A press and its release. Tests look at the effect in the next step, once the modal loop has
  // handled the input, and not right after this call.
  static void Key(int vk) {
    headless::InjectKey(vk, true);
    headless::InjectKey(vk, false);
  }

  // Sends characters, not key presses, so they go to the window with the focus; at the start that
  // is the name field.
  static void Type(std::u16string_view text) {
    for (char16_t c : text) {
      headless::InjectChar(c);
    }
  }

  // An empty argument gives the root itself without a trailing '/', which is how the dialog shows
  // a folder.
  std::u16string Path(const std::string& relative) const {
    return tapcel::crt::Utf16FromUtf8(root_ + (relative.empty() ? "" : "/" + relative));
  }

  std::string root_;
  std::u16string initialDir_;
  HWND owner_ = nullptr;
  char16_t file_[120];
  OPENFILENAMEW record_{};
  std::deque<std::function<void()>> steps_;
};

TEST_F(OpenDialogTest, ShowsTheTitleAndTheFolderFilteredFoldersFirstWithTheFocusOnTheName) {
  struct Case {
    const char16_t* filter;
    DWORD filterIndex;
    std::u16string type;
    std::vector<std::u16string> rows;
  };
  // The parent row comes first and ".hidden" is missing. These rows are expected under every
  // filter, as filters apply to files alone.
  const std::vector<std::u16string> folders = {u"../", u"alpha/", u"beta/"};
  auto with = [&](std::vector<std::u16string> files) {
    std::vector<std::u16string> rows = folders;
    rows.insert(rows.end(), files.begin(), files.end());
    return rows;
  };
  // Index 9 is past the two pairs and falls back to the first. A null filter shows an empty type
  // text and lets all but the hidden files through.
  const Case cases[] = {
      {kAllFiles, 0, u"すべてのﾌｧｲﾙ (*.*)",
       with({u"image.png", u"notes.txt", u"Readme.TXT", u"zeta.log"})},
      {kTwoFilters, 1, u"テキスト (*.txt)", with({u"notes.txt", u"Readme.TXT", u"zeta.log"})},
      {kTwoFilters, 2, u"すべてのﾌｧｲﾙ (*.*)",
       with({u"image.png", u"notes.txt", u"Readme.TXT", u"zeta.log"})},
      {kTwoFilters, 9, u"テキスト (*.txt)", with({u"notes.txt", u"Readme.TXT", u"zeta.log"})},
      {nullptr, 0, u"", with({u"image.png", u"notes.txt", u"Readme.TXT", u"zeta.log"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tapcel::crt::Utf8FromUtf16(c.type));
    record_.lpstrFilter = c.filter;
    record_.nFilterIndex = c.filterIndex;
    // Set inside the step and checked after the call: it stays false if the dialog never waited,
    // so it also proves that the step ran.
    bool ownerDisabled = false;
    Script({[&] {
      EXPECT_EQ(Text(Dialog()), kTitle);
      EXPECT_EQ(Rows(), c.rows);
      EXPECT_EQ(Text(GetDlgItem(Dialog(), kTypeTextId)), c.type);
      EXPECT_EQ(Text(GetDlgItem(Dialog(), kFolderTextId)), Path(""));
      EXPECT_EQ(GetFocus(), GetDlgItem(Dialog(), kNameEditId));
      ownerDisabled = !IsWindowEnabled(owner_);
      Key(VK_ESCAPE);
    }});
    // The call returns once the script has closed the dialog, so the locals the step holds by
    // reference are still alive while it runs.
    EXPECT_FALSE(GetOpenFileNameW(&record_));
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner_));
  }
}

TEST_F(OpenDialogTest, ATypedNameOrPathAndEnterChooseTheFile) {
  struct Case {
    std::u16string typed;
    std::u16string chosen;
    WORD nameOffset;
  };
  const std::u16string root = Path("");
  // The name offset skips the root and what follows it: 1 for "/", 7 for "/alpha/". The typed
  // "./beta/../alpha//inner.txt" has to come out normalised, with the same offset as the plain
  // form.
  const Case cases[] = {
      {u"notes.txt", Path("notes.txt"), static_cast<WORD>(root.size() + 1)},
      {u"alpha/inner.txt", Path("alpha/inner.txt"), static_cast<WORD>(root.size() + 7)},
      {u"./beta/../alpha//inner.txt", Path("alpha/inner.txt"), static_cast<WORD>(root.size() + 7)},
      {Path("zeta.log"), Path("zeta.log"), static_cast<WORD>(root.size() + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tapcel::crt::Utf8FromUtf16(c.typed));
    char16_t title[32] = {};
    record_.lpstrFileTitle = title;
    record_.nMaxFileTitle = 32;
    // The other accepted record size; SetUp gives the device's, so both are used across the tests.
    record_.lStructSize = sizeof(OPENFILENAMEW);
    file_[0] = 0;  // the buffer's text is the name the dialog starts with
    Script({[&] {
      Type(c.typed);
      Key(VK_RETURN);
    }});
    ASSERT_TRUE(GetOpenFileNameW(&record_));
    EXPECT_EQ(std::u16string(file_), c.chosen);
    EXPECT_EQ(record_.nFileOffset, c.nameOffset);
    // Each chosen name ends in a three-letter extension, so the extension starts three units
    // before the end.
    EXPECT_EQ(record_.nFileExtension, c.chosen.size() - 3);
    EXPECT_EQ(std::u16string(title), c.chosen.substr(c.nameOffset));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
  }
}

TEST_F(OpenDialogTest, TheListChoosesAFileWithEnterOrTheOpenSoftKey) {
  for (int openKey : {VK_RETURN, VK_F1}) {
    SCOPED_TRACE(openKey);
    Script({[&] {
              Key(VK_TAB);  // to the list
              // The first press selects "../" because no row is selected yet, so the fifth lands
              // on "notes.txt".
              for (int i = 0; i < 5; ++i) {
                Key(VK_DOWN);  // ../ alpha/ beta/ image.png notes.txt
              }
            },
            [&] {
              // Moving through the list copies the selected file's name into the name field,
              // before anything is chosen.
              EXPECT_EQ(Text(GetDlgItem(Dialog(), kNameEditId)), u"notes.txt");
              Key(openKey);
            }});
    ASSERT_TRUE(GetOpenFileNameW(&record_));
    EXPECT_EQ(std::u16string(file_), Path("notes.txt"));
  }
}

// Walks down by typing, up by the "../" row, and down again by the list. Each step checks the
// folder reached by the one before, since a folder opens without closing the dialog.
TEST_F(OpenDialogTest, EnterOnAFolderEntersItAndTheParentRowGoesUp) {
  Script({[&] {
            Type(u"alpha");  // typed: enters it and empties the field
            Key(VK_RETURN);
          },
          [&] {
            EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"../", u"inner.txt"}));
            EXPECT_EQ(Text(GetDlgItem(Dialog(), kFolderTextId)), Path("alpha"));
            EXPECT_EQ(Text(GetDlgItem(Dialog(), kNameEditId)), u"");
            Key(VK_TAB);
            Key(VK_DOWN);  // ../
            Key(VK_RETURN);
          },
          [&] {
            EXPECT_EQ(Text(GetDlgItem(Dialog(), kFolderTextId)), Path(""));
            // Three folder rows, "../" among them, and the four files that are not hidden.
            EXPECT_EQ(Rows().size(), 7u);
            Key(VK_DOWN);  // from the list's first row: ../ alpha/
            Key(VK_DOWN);
            Key(VK_RETURN);
          },
          [&] {
            EXPECT_EQ(Text(GetDlgItem(Dialog(), kFolderTextId)), Path("alpha"));
            // Entering a folder leaves no row selected, so the first press goes to "../" and the
            // second to the file.
            Key(VK_DOWN);
            Key(VK_DOWN);  // inner.txt
            Key(VK_RETURN);
          }});
  ASSERT_TRUE(GetOpenFileNameW(&record_));
  EXPECT_EQ(std::u16string(file_), Path("alpha/inner.txt"));
}

TEST_F(OpenDialogTest, EscapeAndTheCancelSoftKeyGiveZeroWithNoErrorAndLeaveTheBuffer) {
  for (int key : {VK_ESCAPE, VK_F2}) {
    SCOPED_TRACE(key);
    Script({[&] {
      Type(u"notes.txt");
      Key(key);
    }});
    EXPECT_FALSE(GetOpenFileNameW(&record_));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // The typed name must not reach the caller's buffer: it still holds the empty string, and the
    // canary behind it is whole.
    EXPECT_EQ(file_[0], 0);
    EXPECT_EQ(file_[1], kCanary);
  }
}

TEST_F(OpenDialogTest, AMissingNameIsRefusedWithAMessageAndTheDialogStaysOpen) {
  // Lives outside the steps because the second one compares the message box with the dialog seen
  // in the first.
  HWND dialog = nullptr;
  Script({[&] {
            dialog = Dialog();
            Type(u"missing.txt");
            Key(VK_RETURN);
          },
          [&] {
            HWND box = GetActiveWindow();
            // A failed ASSERT leaves just this step, not the test, as it returns from the lambda.
            ASSERT_NE(box, dialog);
            EXPECT_EQ(GetParent(box), dialog);
            EXPECT_EQ(Text(box), kTitle);
            Key(VK_RETURN);  // dismisses the message
          },
          [&] {
            EXPECT_EQ(GetActiveWindow(), dialog);
            EXPECT_EQ(Text(GetDlgItem(dialog, kNameEditId)), u"missing.txt");
            Key(VK_ESCAPE);
          }});
  EXPECT_FALSE(GetOpenFileNameW(&record_));
  EXPECT_EQ(CommDlgExtendedError(), 0u);

  // Without OFN_FILEMUSTEXIST the name is taken as it stands.
  record_.Flags = OFN_EXPLORER;
  // One step is enough: if a message box came up, its wait would find no step left and fail the
  // test.
  Script({[&] {
    Type(u"missing.txt");
    Key(VK_RETURN);
  }});
  ASSERT_TRUE(GetOpenFileNameW(&record_));
  EXPECT_EQ(std::u16string(file_), Path("missing.txt"));
}

TEST_F(OpenDialogTest, APathLongerThanTheBufferGivesZeroAndWritesNothingPastIt) {
  const std::u16string chosen = Path("notes.txt");
  struct Case {
    DWORD maxFile;
    BOOL result;
    DWORD error;
  };
  // The path has 34 units: 24 for the root and 10 for "/notes.txt". A buffer of 34 fails for want
  // of the zero, and 35 fits exactly.
  const Case cases[] = {
      {static_cast<DWORD>(chosen.size()), FALSE, FNERR_BUFFERTOOSMALL},  // no room for the zero
      {static_cast<DWORD>(chosen.size() + 1), TRUE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxFile);
    // Refilled for each case, as the one before has written into the buffer.
    std::fill(std::begin(file_), std::end(file_), kCanary);
    file_[0] = 0;
    record_.nMaxFile = c.maxFile;
    Script({[&] {
      Type(u"notes.txt");
      Key(VK_RETURN);
    }});
    EXPECT_EQ(GetOpenFileNameW(&record_), c.result);
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    // Starts at the size the record claims, not at the end of the text, so a single unit written
    // beyond nMaxFile is caught.
    for (std::size_t i = c.maxFile; i < std::size(file_); ++i) {
      ASSERT_EQ(file_[i], kCanary) << i;
    }
    if (c.result == FALSE) {
      EXPECT_EQ(file_[0], chosen.size() + 1);  // the size it would need, as documented
    }
  }
}

TEST_F(OpenDialogTest, ABadRecordFailsWithoutADialog) {
  struct Case {
    DWORD size;
    bool withBuffer;
    DWORD maxFile;
    DWORD error;
  };
  // One bad field at a time: sizes of zero and one off the device's on either side, then a missing
  // buffer, then a buffer of no length.
  const Case cases[] = {
      {0, true, 100, CDERR_STRUCTSIZE},
      {OPENFILENAME_SIZE_DEVICE - 1, true, 100, CDERR_STRUCTSIZE},
      {OPENFILENAME_SIZE_DEVICE + 1, true, 100, CDERR_STRUCTSIZE},
      {OPENFILENAME_SIZE_DEVICE, false, 100, CDERR_INITIALIZATION},
      {OPENFILENAME_SIZE_DEVICE, true, 0, FNERR_BUFFERTOOSMALL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    record_.lStructSize = c.size;
    record_.lpstrFile = c.withBuffer ? file_ : nullptr;
    record_.nMaxFile = c.maxFile;
    Script({});  // a dialog that showed would wait, and find no step
    EXPECT_FALSE(GetOpenFileNameW(&record_));
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    // Even the needed size is not stored here, since a buffer of length 0 has no unit to hold it.
    EXPECT_EQ(file_[0], 0);
  }
  EXPECT_FALSE(GetOpenFileNameW(nullptr));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
}

TEST_F(OpenDialogTest, AnEmptyInitialFolderStartsInTheHomeFolder) {
  const char* saved = std::getenv("HOME");
  // A copy, because the pointer from getenv may no longer be good after setenv changes the
  // variable.
  std::string home = saved != nullptr ? saved : "";
  setenv("HOME", (root_ + "/alpha").c_str(), 1);
  for (LPCWSTR initial : {static_cast<LPCWSTR>(u""), static_cast<LPCWSTR>(nullptr)}) {
    record_.lpstrInitialDir = initial;
    Script({[&] {
      EXPECT_EQ(Text(GetDlgItem(Dialog(), kFolderTextId)), Path("alpha"));
      EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"../", u"inner.txt"}));
      Key(VK_ESCAPE);
    }});
    // EXPECT rather than ASSERT, so that a failure still reaches the lines below that put HOME
    // back for later tests.
    EXPECT_FALSE(GetOpenFileNameW(&record_));
  }
  // A variable that was not set is removed again; setting it to an empty string would leave a
  // different environment.
  if (saved != nullptr) {
    setenv("HOME", home.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

// A plain dialog of the same owner, given the same soft-key strip and SHInitDialog call.
INT_PTR CALLBACK PlainFullScreenProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.hwndParent = dialog;
    bar.dwFlags = SHCMBF_EMPTYBAR;
    SHCreateMenuBar(&bar);
    SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    SHInitDialog(&init);
    // TRUE lets the dialog manager set the first focus itself.
    return TRUE;
  }
  return FALSE;
}

RECT PlainFullScreenRect(HWND owner) {
  tapcel::user::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION;
  // Just a starting size: the full-screen flag given to SHInitDialog replaces it while the dialog
  // is being created.
  t.cx = 100;
  t.cy = 100;
  HWND plain = CreateDialogIndirectParamW(nullptr, &t, owner, PlainFullScreenProc, 0);
  RECT r{};
  GetWindowRect(plain, &r);
  DestroyWindow(plain);
  return r;
}

TEST_F(OpenDialogTest, TheDialogLiesWhereAFullScreenDialogOfItsOwnerLiesAndPaintsItsControls) {
  // Measured before the script starts, so the plain dialog is already destroyed when the real one
  // opens and cannot be taken for the active window.
  RECT expected = PlainFullScreenRect(owner_);
  Script({[&] {
    HWND dialog = Dialog();
    RECT r{};
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
    EXPECT_EQ(r.right, expected.right);
    EXPECT_EQ(r.bottom, expected.bottom);
    EXPECT_NE(tapcel::user::FooterOf(dialog), nullptr);
    // The controls follow the client's size: the list reaches the bottom margin, and the name
    // field and the list show their white at the layout's places.
    RECT client{};
    GetClientRect(dialog, &client);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height the
    // layout takes.
    OpenDialogLayout layout = LayOutOpenDialog(client.right, client.bottom);
    RECT list{};
    GetWindowRect(GetDlgItem(dialog, kFileListId), &list);
    // Taking the window's corner from a screen position gives a client position only because the
    // client area starts at that corner.
    EXPECT_EQ(list.bottom - r.top, layout.list.bottom);
    EXPECT_EQ(list.right - r.left, layout.list.right);
    const std::uint32_t white = 0xFFFFFF;
    // Sampled near the right edge and halfway down the 20-pixel field, away from where text would
    // begin.
    EXPECT_EQ(
        headless::ScreenPixel(r.left + layout.nameEdit.right - 3, r.top + layout.nameEdit.top + 10),
        white);
    EXPECT_EQ(
        headless::ScreenPixel(r.left + layout.list.right - 20, layout.list.bottom + r.top - 3),
        white);
    Key(VK_ESCAPE);
  }});
  EXPECT_FALSE(GetOpenFileNameW(&record_));
  // Neither the dialog nor its controls, nor the plain dialog measured before, may outlive the
  // test's calls.
  EXPECT_EQ(tapcel::user::CountLiveWindows(), 1);  // the owner alone
}

}  // namespace
