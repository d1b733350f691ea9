// Resources by module: strings, icons, menus, dialog templates, raw data and accelerators.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/user/tests/recorder.h"

using namespace usertest;
using namespace tapcel::user;

// The test program's own table, as a program defines it.
const ResourceTable& tapcel::user::ProgramResources() {
  // Holds string 1 only, so a test that finds any other resource must have registered a table of
  // its own.
  static const ResourceTable table{{{1, u"TapcelSetting"}}, {}, {}, {}, {}, {}};
  return table;
}

namespace {

// The cases of this file run as processes of their own at the same time: each writes its own
// file, or one would read another's half-written image.
std::vector<std::uint8_t> SquarePng(int size) {
  std::string path = std::string(TAPCEL_TEST_OUTPUT_DIR) + "/square" + std::to_string(size) + "-" +
                     std::to_string(::getpid()) + ".png";
  tapcel::headless::SavePng(tapcel::Surface(size, size, 0x00FF0000), path);
  std::vector<std::uint8_t> bytes;
  {
    // The block closes the stream before the file is removed.
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::remove(path.c_str());
  return bytes;
}

ResourceTable MakeTable() {
  ResourceTable t;
  t.strings = {{104, u"OK"}, {40006, u"CANCEL"}};
  // 130: the exact size's data is cut short and another image is not a PNG at all.
  std::vector<std::uint8_t> cutShort = SquarePng(32);
  // Forty bytes keep the 8-byte signature and the 25-byte IHDR chunk, so the header still says 32
  // by 32 while the chunk after it stops after 7 bytes.
  cutShort.resize(40);
  t.icons = {{128, {SquarePng(48), SquarePng(32), SquarePng(16)}},
             {130, {cutShort, {'G', 'I', 'F', '8', '9', 'a'}, SquarePng(48)}}};
  // Menu 102 has a single item that opens a pop-up holding a command and a separator.
  t.menus = {{129, {{32771, u"前のページ"}, {32772, u"次のページ"}}},
             {102, {{0, u"Menu", MF_POPUP, {{40001, u"OK"}, {0, u"", MF_SEPARATOR}}}}}};
  DialogTemplate dialog{};
  dialog.style = WS_POPUP | DS_SETFONT;
  dialog.cx = 156;
  dialog.cy = 129;
  dialog.controls = {{u"BUTTON", u"b", 7, WS_VISIBLE, 0, 1, 2, 3, 4}};
  t.dialogs = {{102, dialog}};
  t.accelerators = {{3, {{FVIRTKEY | FCONTROL, 'A', 40003}, {FVIRTKEY | FCONTROL, 'Q', 1}}}};
  // Id 102 now names a menu, a dialog and raw data at once, so a lookup has to go by type as well
  // as by id.
  t.data = {{u"CEUX", u"HI_RES_AWARE", {1, 0}}, {10, 102, {0x66, 0, 2, 0}}};
  return t;
}

TEST(Resources, ProgramTableAndRegisteredTable) {
  Fresh();
  HINSTANCE module = GetModuleHandleW(nullptr);
  ASSERT_NE(module, nullptr);
  WCHAR buffer[32];
  EXPECT_EQ(LoadStringW(module, 1, buffer, 32), 13);
  EXPECT_EQ(std::u16string(buffer), u"TapcelSetting");
  // Static because the layer keeps the pointer it is given, not a copy; the table has to live as
  // long as the registration.
  static const ResourceTable table = MakeTable();
  RegisterResources(module, &table);
  EXPECT_EQ(LoadStringW(module, 1, buffer, 32), 0);  // the registered table takes over
  EXPECT_EQ(buffer[0], 0);
  // Four units hold three characters and the terminator, so the result is 3 and not the 6 of the
  // whole word.
  EXPECT_EQ(LoadStringW(module, 40006, buffer, 4), 3);  // cut to the buffer
  EXPECT_EQ(std::u16string(buffer), u"CAN");
  const char16_t* pointer = nullptr;
  // With a size of 0 the call copies nothing: it stores a pointer to the resource's own text where
  // the buffer would be and returns the length. The check below builds its string from that length
  // instead of relying on a terminator.
  EXPECT_EQ(LoadStringW(module, 104, reinterpret_cast<LPWSTR>(&pointer), 0), 2);
  EXPECT_EQ(std::u16string(pointer, 2), u"OK");
  EXPECT_EQ(LoadStringW(reinterpret_cast<HINSTANCE>(0x1234), 104, buffer, 32), 0);
}

TEST(Resources, IconsPickTheNearestSize) {
  struct Case {
    int largeIcon;
    int expected;
  };
  // The expected sizes are the smallest image at least as large as the one asked for, or the
  // largest image when none is. So 20 gives 32 although 16 is closer, 40 gives 48, and 64 falls
  // back to 48.
  const Case cases[] = {{64, 48}, {48, 48}, {40, 48}, {32, 32}, {20, 32}, {8, 16}};
  static const ResourceTable table = MakeTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.largeIcon);
    // A loaded icon is shared by later loads of the same id, so each size needs a new layer, and
    // with it the registration and the icon size have to be set again.
    Fresh();
    RegisterResources(GetModuleHandleW(nullptr), &table);
    SetLargeIconSize(c.largeIcon);
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128));
    int w = 0;
    int h = 0;
    ASSERT_TRUE(tapcel::gdi::GetIconSize(icon, &w, &h));
    EXPECT_EQ(w, c.expected);
    EXPECT_EQ(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128)), icon);  // shared
    EXPECT_EQ(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(999)), nullptr);
  }
}

TEST(Resources, AnIconImageThatDoesNotDecodeGivesWayToTheNextNearest) {
  static const ResourceTable table = MakeTable();
  Fresh();
  RegisterResources(GetModuleHandleW(nullptr), &table);
  // Makes the cut-short image the exact match. With that one and the GIF bytes passed over, only
  // the 48 image is left.
  SetLargeIconSize(32);
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(130));
  int w = 0;
  int h = 0;
  ASSERT_TRUE(tapcel::gdi::GetIconSize(icon, &w, &h));
  EXPECT_EQ(w, 48);
}

// A resource icon is decoded when its pixels are first used: one whose chunks are whole but
// whose image data is damaged still has its size, and shows as a transparent square.
TEST(Resources, AnIconIsDecodedAtItsFirstUseAndDamagedDataShowsNothing) {
  // Static for the sake of the kept pointer, but filled in the body because the damaged image has
  // to be built first.
  static ResourceTable table;
  std::vector<std::uint8_t> damaged = SquarePng(32);
  const std::size_t idat = std::string(damaged.begin(), damaged.end()).find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  // Starts after the four letters of the chunk type, so the chunk's length and type stay readable
  // and only its contents change.
  for (std::size_t i = idat + 4; i < idat + 12 && i < damaged.size(); ++i) {
    damaged[i] ^= 0x5A;  // the zlib header and the first bytes of the data
  }
  table.icons = {{140, {SquarePng(32)}}, {141, {damaged}}};
  Fresh();
  RegisterResources(GetModuleHandleW(nullptr), &table);
  SetLargeIconSize(32);
  // The good icon comes back as opaque red, although the square was saved with a zero top byte;
  // the damaged one is expected to be fully transparent.
  for (const auto& [id, centre] : {std::pair{140, 0xFFFF0000u}, std::pair{141, 0u}}) {
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> argb;
    // Has to succeed for the damaged icon as well: bad data shows in the pixels, not as a failed
    // call.
    ASSERT_TRUE(tapcel::gdi::GetIconArgb(icon, &w, &h, &argb)) << id;
    EXPECT_EQ(w, 32) << id;
    ASSERT_EQ(argb.size(), 32u * 32u) << id;
    // Row 16, column 16 of a 32-wide image, which is index 528.
    EXPECT_EQ(argb[16 * 32 + 16], centre) << id;
  }
}

TEST(Resources, MenusAsTheSoftKeyBarReadsThem) {
  Fresh();
  static const ResourceTable table = MakeTable();
  RegisterResources(GetModuleHandleW(nullptr), &table);
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(129));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(GetMenuItemID(menu, 0), 32771u);
  EXPECT_EQ(GetMenuItemID(menu, 1), 32772u);
  // An index past the end gives -1 as an unsigned value, and so does an item that opens a pop-up,
  // checked further down.
  EXPECT_EQ(GetMenuItemID(menu, 2), static_cast<UINT>(-1));
  WCHAR text[16];
  EXPECT_EQ(GetMenuStringW(menu, 1, text, 16, MF_BYPOSITION), 5);
  EXPECT_EQ(std::u16string(text), u"次のページ");
  // The same kind of lookup by command id: 32771 is the first item, whose text also has five
  // characters.
  EXPECT_EQ(GetMenuStringW(menu, 32771, text, 16, MF_BYCOMMAND), 5);
  HMENU withPopup = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(102));
  HMENU popup = GetSubMenu(withPopup, 0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(GetMenuItemID(withPopup, 0), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuItemCount(popup), 2);
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_ID | MIIM_TYPE;
  info.dwTypeData = text;
  // Goes in as the room in the buffer and comes back as the length of the text, 2 for "OK".
  info.cch = 16;
  EXPECT_TRUE(GetMenuItemInfoW(withPopup, 40001, FALSE, &info));  // found inside the pop-up
  EXPECT_EQ(info.wID, 40001u);
  EXPECT_EQ(info.cch, 2u);
  HMENU built = CreatePopupMenu();
  AppendMenuW(built, MF_STRING, 5, u"five");
  EXPECT_EQ(GetMenuItemID(built, 0), 5u);
  EXPECT_TRUE(DestroyMenu(withPopup));
  // The pop-up's handle was obtained before its parent was destroyed; a count of -1 means that it
  // no longer names a menu.
  EXPECT_EQ(GetMenuItemCount(popup), -1);  // went with its parent
  EXPECT_FALSE(DestroyMenu(withPopup));
  EXPECT_EQ(LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(5)), nullptr);
}

TEST(Resources, TemplatesAndRawData) {
  Fresh();
  static const ResourceTable table = MakeTable();
  HMODULE module = GetModuleHandleW(nullptr);
  RegisterResources(module, &table);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(102), RT_DIALOG);
  ASSERT_NE(found, nullptr);
  // For a dialog the locked data is the DialogTemplate object itself, not a packed byte image,
  // which is why the cast works. The size checked below is that of the struct and does not count
  // what its controls vector holds.
  auto* dialog = static_cast<const DialogTemplate*>(LockResource(LoadResource(module, found)));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->cx, 156);
  ASSERT_EQ(dialog->controls.size(), 1u);
  EXPECT_EQ(dialog->controls[0].id, 7);
  EXPECT_EQ(SizeofResource(module, found), sizeof(DialogTemplate));

  struct Case {
    LPCWSTR name;
    LPCWSTR type;
    std::vector<std::uint8_t> bytes;
  };
  // Empty bytes mark a lookup that must fail: 103 does not exist, and HI_RES_AWARE exists only
  // under another type. The string "#102" has to find the same entry as the integer id 102.
  const Case cases[] = {
      {u"HI_RES_AWARE", u"CEUX", {1, 0}},
      {u"hi_res_aware", u"ceux", {1, 0}},  // names match without case
      {MAKEINTRESOURCEW(102), RT_RCDATA, {0x66, 0, 2, 0}},
      {u"#102", RT_RCDATA, {0x66, 0, 2, 0}},
      {MAKEINTRESOURCEW(103), RT_RCDATA, {}},
      {u"HI_RES_AWARE", RT_RCDATA, {}},
  };
  for (const Case& c : cases) {
    HRSRC r = FindResourceW(module, c.name, c.type);
    if (c.bytes.empty()) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_NE(r, nullptr);
    auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, r)));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + SizeofResource(module, r)), c.bytes);
  }
  EXPECT_EQ(LoadResource(module, nullptr), nullptr);
  EXPECT_EQ(SizeofResource(module, nullptr), 0u);
}

TEST(Resources, AcceleratorsTurnKeysIntoCommands) {
  Fresh();
  static const ResourceTable table = MakeTable();
  RegisterResources(GetModuleHandleW(nullptr), &table);
  // A visible top-level window takes the focus as it is created, so the injected keys go to it.
  HWND hwnd = CreateRecorded(u"w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  HACCEL accel = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(3));
  ASSERT_NE(accel, nullptr);
  // Clears out what creation left in the queue, so that the loops below start with the keys.
  Pump();
  struct Case {
    const char* what;
    bool control;
    int key;
    int command;  // 0: not translated
  };
  const Case cases[] = {{"Ctrl+A", true, 'A', 40003},
                        {"Ctrl+Q", true, 'Q', 1},
                        {"A alone", false, 'A', 0},
                        {"Ctrl+B", true, 'B', 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TheRecorder().Clear();
    if (c.control) {
      // Control goes down as a key of its own, and the key after it carries the modifier too.
      tapcel::headless::InjectKey(VK_CONTROL, true);
    }
    tapcel::headless::InjectKey(c.key, true, false,
                                c.control ? std::uint32_t{tapcel::backend::kControl} : 0u);
    MSG msg;
    int translated = 0;
    // Nothing is dispatched here, so a WM_COMMAND in the log can only have been sent by
    // TranslateAcceleratorW itself. The Control message passes through as well and must not count,
    // which keeps the sum at 1.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      translated += TranslateAcceleratorW(msg.hwnd, accel, &msg);
    }
    if (c.control) {
      // Without the release, Control would still be down for the next case, and "A alone" would
      // not be alone.
      tapcel::headless::InjectKey(VK_CONTROL, false);
      Pump();
    }
    EXPECT_EQ(translated, c.command != 0 ? 1 : 0);
    // Points into the log, so no message may arrive until the checks below are done.
    const Received* command = nullptr;
    for (const Received& r : TheRecorder().log) {
      command = r.message == WM_COMMAND ? &r : command;
    }
    ASSERT_EQ(command != nullptr, c.command != 0);
    if (command != nullptr) {
      EXPECT_EQ(command->hwnd, hwnd);
      EXPECT_EQ(LOWORD(command->wParam), c.command);
      // A high word of 1 marks a command that came from an accelerator; a menu would give 0.
      EXPECT_EQ(HIWORD(command->wParam), 1);
    }
  }
}

}  // namespace
