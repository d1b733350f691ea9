/*
 * Drives the menu-bar and shell helper functions through a headless backend that injects clicks
 * and keys and gives back screen pixels. The fixture opens an owner window whose procedure records
 * each command id it receives, so a test acts on the bar and then reads that list. The owner's
 * client area is at 40,50 and 280 x 100, so a bar's strip starts at y 150 and its two keys meet at
 * x 180. Input is only queued until messages are pumped, so the tests pump before they compare
 * commands.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/aygshell/aygshell.h"
#include "platform/backend/headless/headless.h"

namespace {

constexpr int kMenu = 129;
constexpr int kBarData = 102;
constexpr int kBarMenu = 103;

// Packs words low byte first, the form that ParseMenuBarData reads. Masking each half makes
// negative values work too: -2 gives FE FF and 103 gives 67 00.
std::vector<std::uint8_t> Words(std::initializer_list<int> words) {
  std::vector<std::uint8_t> bytes;
  for (int word : words) {
    bytes.push_back(static_cast<std::uint8_t>(word & 0xff));
    bytes.push_back(static_cast<std::uint8_t>((word >> 8) & 0xff));
  }
  return bytes;
}

// Built once and kept until the program ends, so the address that each SetUp registers outlives
// the test that passed it.
const tapcel::user::ResourceTable& BarResources() {
  static const tapcel::user::ResourceTable table = [] {
    tapcel::user::ResourceTable t;
    tapcel::user::MenuResource pages;
    pages.name = kMenu;
    pages.items = {{32771, u"前のページ", MF_STRING, {}}, {32772, u"次のページ", MF_STRING, {}}};
    t.menus.push_back(pages);
    // Word 0 of the bar data below names this menu, and its item 40007 has the command id of the
    // data's right key.
    tapcel::user::MenuResource barMenu;
    barMenu.name = kBarMenu;
    barMenu.items = {{40001, u"OK", MF_STRING, {}}, {40007, u"キャンセル", MF_STRING, {}}};
    t.menus.push_back(barMenu);
    // The right key has no label string of its own and takes the menu item's text.
    t.data.push_back({RT_RCDATA, kBarData,
                      Words({kBarMenu, 2, I_IMAGENONE, 40001, TBSTATE_ENABLED, 0, 104, 0, NOMENU,
                             I_IMAGENONE, 40007, TBSTATE_ENABLED, 0, 0, 0, NOMENU})});
    t.strings.push_back({104, u"OK"});
    return t;
  }();
  return table;
}

struct Owner {
  HWND hwnd = nullptr;
  std::vector<UINT> commands;
};

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    auto* owner = reinterpret_cast<Owner*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Null for messages that arrive while the window is still being created, and for windows given
    // no record, such as the owned one in the dialog test.
    if (owner != nullptr) {
      owner->commands.push_back(LOWORD(wParam));
    }
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the first call that needs a backend, or the layer would choose its default
    // one and want a real display.
    tapcel::headless::Install();
    module = ::GetModuleHandleW(nullptr);
    // Resources are registered under the module handle that Info passes as hInstRes; the two must
    // match for a lookup to succeed.
    tapcel::user::RegisterResources(module, &BarResources());
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &OwnerProc;
    windowClass.hInstance = module;
    // A class background given as a system colour is its index plus one, which keeps index 0 apart
    // from a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = u"BarOwner";
    ::RegisterClassW(&windowClass);
    owner.hwnd = ::CreateWindowExW(0, u"BarOwner", u"owner", WS_POPUP | WS_VISIBLE, 40, 50, 280,
                                   100, nullptr, nullptr, module, nullptr);
    ::SetWindowLongPtrW(owner.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&owner));
    ::SetForegroundWindow(owner.hwnd);
    tapcel::user::PumpPendingMessages();
  }

  SHMENUBARINFO Info(DWORD flags, UINT id) {
    SHMENUBARINFO info{};
    // At least the 36 bytes required: exactly that with 4-byte handles, more with wider ones.
    info.cbSize = sizeof(info);
    info.hwndParent = owner.hwnd;
    info.dwFlags = flags;
    info.nToolBarId = id;
    info.hInstRes = module;
    return info;
  }

  HINSTANCE module = nullptr;
  Owner owner;
};

TEST_F(MenuBarTest, AMenuResourceGivesTwoSoftKeysUnderTheWindow) {
  SHMENUBARINFO info = Info(SHCMBF_HMENU, kMenu);
  ASSERT_TRUE(SHCreateMenuBar(&info));
  ASSERT_NE(info.hwndMB, nullptr);
  EXPECT_EQ(tapcel::user::FooterOf(owner.hwnd), info.hwndMB);
  RECT window{};
  ::GetWindowRect(owner.hwnd, &window);
  // The strip hangs below the client area and counts as part of the window: 100 + 26 = 126.
  EXPECT_EQ(window.bottom - window.top, 100 + tapcel::aygshell::kMenuBarHeight);
  tapcel::user::PumpPendingMessages();
  // Raised keys on the button face, each half with dark label pixels around its centre.
  const std::uint32_t face = tapcel::PixelFromColorref(::GetSysColor(COLOR_BTNFACE));
  const int stripTop = 50 + 100;
  EXPECT_EQ(tapcel::headless::ScreenPixel(40 + 70, stripTop + 3), face);
  // Each key's raised edge: light inside its top-left corner, dark at its bottom-right.
  EXPECT_NE(tapcel::headless::ScreenPixel(40 + 1, stripTop + 1), face);
  // The left key covers columns 0 to 139 and rows 0 to 25, so this is its last pixel; column 141
  // below is just inside the right key.
  EXPECT_NE(tapcel::headless::ScreenPixel(40 + 139, stripTop + 25), face);
  EXPECT_NE(tapcel::headless::ScreenPixel(40 + 141, stripTop + 1), face);
  for (int key = 0; key < 2; ++key) {
    SCOPED_TRACE(key);
    int dark = 0;
    // The box stays 20 columns and 4 rows clear of the key's edges, so dark edge pixels are not
    // counted as label.
    for (int x = 40 + key * 140 + 20; x < 40 + key * 140 + 120; ++x) {
      for (int y = stripTop + 4; y < stripTop + 22; ++y) {
        dark += tapcel::headless::ScreenPixel(x, y) == 0 ? 1 : 0;
      }
    }
    EXPECT_GT(dark, 10);
  }
}

TEST_F(MenuBarTest, ClicksAndF1F2SendTheKeysCommandsToTheOwner) {
  SHMENUBARINFO info = Info(SHCMBF_HMENU, kMenu);
  ASSERT_TRUE(SHCreateMenuBar(&info));
  // The middle row of the 26-pixel strip, y 163. Of the offsets clicked, 30 lies in the left half
  // and 250 in the right, split at 140.
  const int stripY = 50 + 100 + 13;
  EXPECT_TRUE(tapcel::headless::InjectClick(40 + 30, stripY));
  EXPECT_TRUE(tapcel::headless::InjectClick(40 + 250, stripY));
  tapcel::user::PumpPendingMessages();
  ::SetForegroundWindow(owner.hwnd);
  tapcel::user::PumpPendingMessages();
  tapcel::headless::InjectKey(VK_F2, true);
  tapcel::headless::InjectKey(VK_F2, true, true);  // auto-repeat does not press again
  tapcel::headless::InjectKey(VK_F2, false);
  tapcel::headless::InjectKey(VK_F1, true);
  tapcel::headless::InjectKey(VK_F1, false);
  tapcel::user::PumpPendingMessages();
  // Left click, right click, F2, F1. A repeat or a key release that counted would add a fifth
  // entry.
  EXPECT_EQ(owner.commands, (std::vector<UINT>{32771, 32772, 32772, 32771}));
  // The bar never takes the focus.
  EXPECT_NE(::GetFocus(), info.hwndMB);
}

TEST_F(MenuBarTest, AMenuBarDataResourceTakesLabelsFromStringsOrTheMenu) {
  // With neither SHCMBF_EMPTYBAR nor SHCMBF_HMENU set, the id is taken as a menu-bar data
  // resource.
  SHMENUBARINFO info = Info(0, kBarData);
  ASSERT_TRUE(SHCreateMenuBar(&info));
  tapcel::headless::InjectClick(40 + 250, 50 + 100 + 13);
  tapcel::user::PumpPendingMessages();
  EXPECT_EQ(owner.commands, std::vector<UINT>{40007});
}

TEST_F(MenuBarTest, BadRecordsAndMissingResourcesGiveNoBar) {
  SHMENUBARINFO missing = Info(SHCMBF_HMENU, 999);
  EXPECT_FALSE(SHCreateMenuBar(&missing));
  EXPECT_EQ(missing.hwndMB, nullptr);
  SHMENUBARINFO missingData = Info(0, 999);
  EXPECT_FALSE(SHCreateMenuBar(&missingData));
  SHMENUBARINFO small = Info(SHCMBF_HMENU, kMenu);
  small.cbSize = 20;
  EXPECT_FALSE(SHCreateMenuBar(&small));
  SHMENUBARINFO noOwner = Info(SHCMBF_HMENU, kMenu);
  noOwner.hwndParent = nullptr;
  EXPECT_FALSE(SHCreateMenuBar(&noOwner));
  EXPECT_FALSE(SHCreateMenuBar(nullptr));
  // None of the refused calls may leave a strip attached to the owner.
  EXPECT_EQ(tapcel::user::FooterOf(owner.hwnd), nullptr);
}

TEST_F(MenuBarTest, ANewBarReplacesTheOldOne) {
  SHMENUBARINFO empty = Info(SHCMBF_EMPTYBAR, 0);
  ASSERT_TRUE(SHCreateMenuBar(&empty));
  SHMENUBARINFO pages = Info(SHCMBF_HMENU, kMenu);
  ASSERT_TRUE(SHCreateMenuBar(&pages));
  // The new bar is created first and the old one destroyed after, so the first handle is dead by
  // now.
  EXPECT_FALSE(::IsWindow(empty.hwndMB));
  EXPECT_EQ(tapcel::user::FooterOf(owner.hwnd), pages.hwndMB);
}

// The device's working area, 240 x 294 with the strip, centred on the 480 x 640 screen or over
// the dialog's owner (the owner at 40,50 280 x 100 puts it above the screen's top: kept inside).
TEST_F(MenuBarTest, InitDialogSizesToTheDeviceScreenWithADoneButtonAndAnEmptyBar) {
  HWND owned = ::CreateWindowExW(0, u"BarOwner", u"owned", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                 owner.hwnd, nullptr, module, nullptr);
  struct Case {
    const char* what;
    HWND dialog;
    // Over the owner, whose centre is 180,100: left is 180 - 120 = 60, and top would be 100 - 147
    // = -47, so it becomes 0. On the screen: (480 - 240) / 2 = 120 and (640 - 294) / 2 = 173.
    RECT window;
  };
  // The owned one first: the other case moves the owner.
  const Case cases[] = {{"over its owner", owned, {60, 0, 300, 294}},
                        {"no owner: the screen's centre", owner.hwnd, {120, 173, 360, 467}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SHINITDLGINFO info{
        SHIDIM_FLAGS, c.dialog,
        SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN | SHIDIF_EMPTYMENU};
    ASSERT_TRUE(SHInitDialog(&info));
    EXPECT_NE(::GetWindowLongW(c.dialog, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN, 0);
    EXPECT_NE(tapcel::user::FooterOf(c.dialog), nullptr);
    RECT client{};
    ::GetClientRect(c.dialog, &client);
    EXPECT_EQ(client.right, 240);
    // The empty bar is attached before the dialog is sized, so its 26 pixels are already taken
    // off: 268 remain.
    EXPECT_EQ(client.bottom, 294 - tapcel::aygshell::kMenuBarHeight);
    RECT window{};
    ::GetWindowRect(c.dialog, &window);  // the strip included: exactly the working area
    EXPECT_TRUE(::EqualRect(&window, &c.window))
        << window.left << "," << window.top << " " << window.right << "," << window.bottom;
  }
  // Without SHIDIM_FLAGS in the mask the flags do not count as valid, and the call is refused
  // before it touches the dialog.
  SHINITDLGINFO noMask{0, owner.hwnd, SHIDIF_SIZEDLGFULLSCREEN};
  EXPECT_FALSE(SHInitDialog(&noMask));
  EXPECT_FALSE(SHInitDialog(nullptr));
}

TEST_F(MenuBarTest, ActivationHelpersKeepTheirRecordAndTheInputPanelIsANoOp) {
  SHACTIVATEINFO record{};
  record.cbSize = sizeof(record);
  EXPECT_TRUE(SHHandleWMActivate(owner.hwnd, MAKEWPARAM(WA_ACTIVE, 0), 0, &record, 0));
  EXPECT_EQ(record.fActive, 1u);
  EXPECT_TRUE(SHHandleWMActivate(owner.hwnd, MAKEWPARAM(WA_INACTIVE, 0), 0, &record, 0));
  EXPECT_EQ(record.fActive, 0u);
  EXPECT_TRUE(SHHandleWMSettingChange(owner.hwnd, 0, 0, &record));
  // A zero cbSize is below the record's size, so the helper refuses it without writing to it.
  SHACTIVATEINFO unsized{};
  EXPECT_FALSE(SHHandleWMActivate(owner.hwnd, 0, 0, &unsized, 0));
  EXPECT_FALSE(SHHandleWMSettingChange(owner.hwnd, 0, 0, nullptr));
  EXPECT_TRUE(SipShowIM(SIPF_OFF));
  EXPECT_TRUE(SipShowIM(SIPF_ON));
  EXPECT_TRUE(SHInitExtraControls());
}

}  // namespace
