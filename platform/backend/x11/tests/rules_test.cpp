// The backend's rules that need no X server: the key table, the focus rule, text conversion,
// the instance selection's name, the choice of the screen among the monitors and the
// startup-notification messages.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

// Before X.h, whose macros take the names of the backend's input kinds.
#include "platform/backend/pixel_scale.h"
#include "platform/backend/screen_choice.h"

// After gtest: X.h defines None as a macro.
#include <X11/X.h>
#include <X11/keysym.h>

#include "platform/backend/x11/focus_rule.h"
#include "platform/backend/x11/instance_name.h"
#include "platform/backend/x11/keymap.h"
#include "platform/backend/x11/keys_from_elsewhere.h"
#include "platform/backend/x11/pixel_scale_rule.h"
#include "platform/backend/x11/startup_notification.h"
#include "platform/backend/x11/utf.h"

namespace tapcel::backend::x11 {
namespace {

struct KeyCase {
  const char* what;
  KeyKeysyms key;
  int virtualKey;
};

// A key pressed with no modifier held, so its effective keysym is its first level. A shifted
// argument of 0 repeats that level, and the first group stays 0, which is also NoSymbol:
// Plain(NoSymbol) is a key with nothing on it.
KeyKeysyms Plain(unsigned long keysym, unsigned long shifted = 0) {
  return KeyKeysyms{keysym, keysym, shifted ? shifted : keysym, 0, 0};
}

// Pins which of a key's keysyms decides. The AZERTY key must give 0x31 both as '&' and as '1', and
// the kana key must give 'T' from its first group. The keypad depends on the effective keysym
// instead: the same key gives 0x61 for XK_KP_1 and 0x23, the code of End, for XK_KP_End.
TEST(KeymapTest, GivesTheDeviceKeyboardsCodes) {
  const KeyCase cases[] = {
      {"digit, US", Plain(XK_1, XK_exclam), 0x31},
      {"digit with shift held, US", {XK_exclam, XK_1, XK_exclam, 0, 0}, 0x31},
      {"digit zero", Plain(XK_0, XK_parenright), 0x30},
      {"AZERTY number row, unshifted", {XK_ampersand, XK_ampersand, XK_1, 0, 0}, 0x31},
      {"AZERTY number row, shifted", {XK_1, XK_ampersand, XK_1, 0, 0}, 0x31},
      {"AZERTY 9 (ccedilla)", {XK_ccedilla, XK_ccedilla, XK_9, 0, 0}, 0x39},
      {"lower-case letter", Plain(XK_t, XK_T), 'T'},
      {"upper-case letter", {XK_T, XK_t, XK_T, 0, 0}, 'T'},
      {"kana group, letter from the first group",
       {XK_kana_KA, XK_kana_KA, XK_kana_KA, XK_t, XK_T},
       'T'},
      {"left", Plain(XK_Left), 0x25},
      {"up", Plain(XK_Up), 0x26},
      {"right", Plain(XK_Right), 0x27},
      {"down", Plain(XK_Down), 0x28},
      {"return", Plain(XK_Return), 0x0D},
      {"escape", Plain(XK_Escape), 0x1B},
      {"tab", Plain(XK_Tab, XK_ISO_Left_Tab), 0x09},
      {"shift tab", {XK_ISO_Left_Tab, XK_Tab, XK_ISO_Left_Tab, 0, 0}, 0x09},
      {"backspace", Plain(XK_BackSpace), 0x08},
      {"delete", Plain(XK_Delete), 0x2E},
      {"home", Plain(XK_Home), 0x24},
      {"end", Plain(XK_End), 0x23},
      {"page up", Plain(XK_Prior), 0x21},
      {"page down", Plain(XK_Next), 0x22},
      {"space", Plain(XK_space), 0x20},
      {"F1", Plain(XK_F1), 0x70},
      {"F2", Plain(XK_F2), 0x71},
      {"F12", Plain(XK_F12), 0x7B},
      {"shift", Plain(XK_Shift_L), 0x10},
      {"right shift", Plain(XK_Shift_R), 0x10},
      {"control", Plain(XK_Control_R), 0x11},
      {"Hiragana_Katakana", Plain(XK_Hiragana_Katakana), 0x15},
      {"Kana_Lock", Plain(XK_Kana_Lock), 0x15},
      {"Hiragana", Plain(XK_Hiragana), 0x15},
      {"Katakana", Plain(XK_Katakana), 0x15},
      {"keypad 1, NumLock on", {XK_KP_1, XK_KP_End, XK_KP_1, 0, 0}, 0x61},
      {"keypad 0, NumLock on", {XK_KP_0, XK_KP_Insert, XK_KP_0, 0, 0}, 0x60},
      {"keypad 9, NumLock on", {XK_KP_9, XK_KP_Prior, XK_KP_9, 0, 0}, 0x69},
      {"keypad 1, NumLock off", {XK_KP_End, XK_KP_End, XK_KP_1, 0, 0}, 0x23},
      {"keypad multiply", Plain(XK_KP_Multiply), 0x6A},
      {"keypad add", Plain(XK_KP_Add), 0x6B},
      {"keypad subtract", Plain(XK_KP_Subtract), 0x6D},
      {"keypad decimal", {XK_KP_Decimal, XK_KP_Delete, XK_KP_Decimal, 0, 0}, 0x6E},
      {"keypad divide", Plain(XK_KP_Divide), 0x6F},
      {"keypad enter", Plain(XK_KP_Enter), 0x0D},
      {"minus", Plain(XK_minus, XK_underscore), 0xBD},
      {"a key without a code", Plain(XK_EuroSign), 0},
      {"no keysym at all", Plain(NoSymbol), 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(VirtualKeyFor(c.key), c.virtualKey);
  }
}

// Latin-1 keysyms equal their code points, and a Unicode keysym is the code point plus 0x1000000:
// 0x10030C6 stands for 0x30C6. Return and Shift are expected to give 0, so neither yields a
// character.
TEST(KeymapTest, CharactersOfKeysymsWithoutAnInputMethod) {
  EXPECT_EQ(CodePointForKeysym(XK_a), U'a');
  EXPECT_EQ(CodePointForKeysym(XK_eacute), U'é');
  EXPECT_EQ(CodePointForKeysym(0x10030C6), U'テ');
  EXPECT_EQ(CodePointForKeysym(0x101F600), 0x1F600u);
  EXPECT_EQ(CodePointForKeysym(XK_Return), 0u);
  EXPECT_EQ(CodePointForKeysym(XK_Shift_L), 0u);
}

// A focus event is expected to count when its mode is normal or while-grabbed, unless its detail
// concerns a child window or the pointer. The events that a keyboard grab sends as it starts and
// ends must not count.
TEST(FocusRuleTest, OnlyUngrabbedChangesOfTheWindowItselfCount) {
  struct Case {
    int mode;
    int detail;
    bool real;
  };
  const Case cases[] = {
      {NotifyNormal, NotifyNonlinear, true},       {NotifyNormal, NotifyNonlinearVirtual, true},
      {NotifyNormal, NotifyAncestor, true},        {NotifyNormal, NotifyVirtual, true},
      {NotifyWhileGrabbed, NotifyNonlinear, true}, {NotifyNormal, NotifyInferior, false},
      {NotifyNormal, NotifyPointer, false},        {NotifyNormal, NotifyPointerRoot, false},
      {NotifyGrab, NotifyNonlinear, false},        {NotifyUngrab, NotifyNonlinear, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " detail " << c.detail);
    EXPECT_EQ(IsRealFocusChange(c.mode, c.detail), c.real);
  }
}

// Escape (key code 9) and Return (36) down when the focus comes; Return was pressed here.
TEST(KeysFromElsewhereTest, AKeyDownBeforeTheFocusCameIsDroppedUntilPressedAgain) {
  struct Step {
    const char* what;
    bool press;
    unsigned keycode;
    std::uint64_t time;
    bool dropped;
  };
  // The order matters, because each step acts on the state left by the ones before. The release at
  // 180 is followed by a press at 180, so Escape stays foreign; the release at 300 is followed by
  // a press at 900, which frees the key, and the release at 950 then passes.
  const Step steps[] = {
      {"a detectable auto-repeat press of the held Escape", true, 9, 100, true},
      {"and another", true, 9, 140, true},
      {"a key pressed here before the focus moved between our windows", false, 36, 150, false},
      {"a key that was up", true, 10, 160, false},
      {"a repeat without detectable auto-repeat: the release", false, 9, 180, true},
      {"and the press with its time stamp", true, 9, 180, true},
      {"the real release", false, 9, 300, true},
      {"a new press, at another time", true, 9, 900, false},
      {"and its release", false, 9, 950, false},
  };
  char keyVector[32] = {};
  // 9 / 8 and 9 % 8 are both 1, so Escape is bit 1 of byte 1; in the same way Return is bit 4 of
  // byte 4.
  keyVector[9 / 8] |= 1 << (9 % 8);
  keyVector[36 / 8] |= 1 << (36 % 8);
  std::bitset<256> pressedHere;
  // Return is down in the vector too, and this bit alone keeps it from being noted.
  pressedHere.set(36);
  KeysFromElsewhere keys;
  keys.NoteKeysDown(keyVector, pressedHere);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(keys.Drops(step.press, step.keycode, step.time), step.dropped);
  }
  // With nothing pressed here both keys are noted. Without the Clear that follows, the press at
  // 1000 would be dropped, as no release has come since the noting.
  keys.NoteKeysDown(keyVector, {});
  keys.Clear();
  EXPECT_FALSE(keys.Drops(true, 9, 1000)) << "the focus left: nothing is held from elsewhere";
}

// The conversions themselves are the C runtime's (tested there); what is the backend's own is
// the test for the one text an ICCCM STRING property may carry, and code points to UTF-16.
TEST(UtfTest, Latin1AndCodePoints) {
  EXPECT_EQ(Utf8FromUtf16(u"Tapcel[es] 前のページ"), "Tapcel[es] 前のページ");
  EXPECT_TRUE(IsLatin1(u"Caf\u00E9"));
  EXPECT_FALSE(IsLatin1(u"前"));
  struct Case {
    std::uint32_t codePoint;
    std::u16string units;
  };
  // 0x1F600 needs two UTF-16 units. 0xD800 is a lone surrogate and 0x110000 lies past the last
  // code point, 0x10FFFF, so both are expected to become the replacement character.
  for (const Case& c : std::vector<Case>{
           {0x41, u"A"}, {0x1F600, u"\U0001F600"}, {0xD800, u"\uFFFD"}, {0x110000, u"\uFFFD"}}) {
    std::u16string out;
    AppendUtf16(out, c.codePoint);
    EXPECT_EQ(out, c.units) << std::hex << c.codePoint;
  }
}

// The name has a fixed length, 17 characters of prefix and 16 more, even for an empty path. Equal
// paths must give equal names.
TEST(InstanceNameTest, FixedFormDistinctPerKey) {
  std::string a = InstanceSelectionName("/opt/tapcel/Tapcel_es");
  std::string b = InstanceSelectionName("/opt/tapcel/TapcelSetting");
  EXPECT_EQ(a.rfind("_TAPCEL_INSTANCE_", 0), 0u);
  EXPECT_EQ(a.size(), std::string("_TAPCEL_INSTANCE_").size() + 16);
  EXPECT_NE(a, b);
  EXPECT_EQ(a, InstanceSelectionName("/opt/tapcel/Tapcel_es"));
  EXPECT_EQ(InstanceSelectionName("").size(), a.size());
}

TEST(ScreenChoiceTest, ThePointersMonitorElseThePrimaryElseTheFirst) {
  const Rect whole{0, 0, 1824, 768};
  const Monitor left{{0, 0, 1024, 768}, false};
  // Starts where left ends, at x 1024, but 100 lower, so the display has areas outside both
  // monitors: the pointer at 1500, 50 is in neither and the primary is expected.
  const Monitor right{{1024, 100, 800, 600}, true};
  struct Case {
    const char* what;
    std::vector<Monitor> monitors;
    std::optional<Point> pointer;
    Rect screen;
  };
  const Case cases[] = {
      {"no monitors: the whole display", {}, Point{1500, 300}, whole},
      {"one monitor, no pointer asked", {right}, std::nullopt, right.area},
      {"the pointer on the second", {left, right}, Point{1500, 300}, right.area},
      {"the pointer on the first", {left, right}, Point{1023, 767}, left.area},
      {"right and bottom edges belong to the next", {left, right}, Point{1024, 100}, right.area},
      {"the pointer in no monitor: the primary", {left, right}, Point{1500, 50}, right.area},
      {"no pointer, no primary: the first", {left, {right.area, false}}, std::nullopt, left.area},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rect got = ChooseScreen(c.monitors, c.pointer, whole);
    EXPECT_EQ(std::vector<int>({got.x, got.y, got.width, got.height}),
              std::vector<int>({c.screen.x, c.screen.y, c.screen.width, c.screen.height}));
  }
}

// Characters other than ASCII letters, digits, '-' and '.' become '-', the underscore included, so
// the only _TIME left is the one before the server time. The sequence number tells apart two
// starts at the same time.
TEST(StartupNotificationTest, AStartsIdNamesTheProgramAndCarriesTheTimeOnce) {
  EXPECT_EQ(StartupIdFor("Tapcel_es", 4242, 1, 123456), "Tapcel-es-4242-1_TIME123456");
  EXPECT_EQ(StartupIdFor("a b\"_TIME9", 1, 2, 0), "a-b--TIME9-1-2_TIME0");
  EXPECT_NE(StartupIdFor("x", 1, 1, 5), StartupIdFor("x", 1, 2, 5));
}

TEST(StartupNotificationTest, TheRemoveMessageIsQuotedZeroEndedAndCutIn20BytePieces) {
  struct Case {
    std::string id;
    std::string text;  // the whole message without its padding
  };
  const Case cases[] = {
      {"short", std::string("remove: ID=\"short\"") + '\0'},
      {"tapcel-es-1234_TIME5678", std::string("remove: ID=\"tapcel-es-1234_TIME5678\"") + '\0'},
      {"a \"b\" \\c", std::string("remove: ID=\"a \\\"b\\\" \\\\c\"") + '\0'},
      {"", std::string("remove: ID=\"\"") + '\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::vector<std::array<char, 20>> pieces = StartupRemoveMessage(c.id);
    // Rounds up to whole pieces: the short id makes 19 bytes and (19 + 19) / 20 = 1 piece, the
    // 23-character id makes 37 bytes and 2 pieces.
    ASSERT_EQ(pieces.size(), (c.text.size() + 19) / 20);
    std::string joined;
    for (const auto& piece : pieces) {
      // The size is passed because a piece can hold zeros and need not end in one.
      joined.append(piece.data(), piece.size());
    }
    EXPECT_EQ(joined.substr(0, c.text.size()), c.text);
    EXPECT_EQ(joined.find_first_not_of('\0', c.text.size()), std::string::npos);  // zero padding
  }
}

struct ScaleCase {
  const char* tapcelScale;
  std::optional<double> dpi;
  int scale;
};

// The rows sit on both sides of the limits. 143.9 stays at 1 and 144 gives floor(1.5 + 0.5) = 2;
// 240 gives floor(2.5 + 0.5) = 3, which 239 just misses. 5000 would give 52 and is held to 8. A
// rejected text falls through to the density: "2x" stops at the x and " 2" fails on its blank, so
// with 96 both give 1.
TEST(PixelScale, ComesFromTapcelScaleElseFromXftDpi) {
  const ScaleCase cases[] = {
      {nullptr, std::nullopt, 1},
      {nullptr, 96, 1},
      {nullptr, 143.9, 1},
      {nullptr, 144, 2},
      {nullptr, 192, 2},
      {nullptr, 239, 2},
      {nullptr, 240, 3},
      {nullptr, 288, 3},
      {nullptr, 5000, 8},
      {"2", std::nullopt, 2},
      {"1", 192, 1},
      {"3", 96, 3},
      {"8", std::nullopt, 8},
      {"0", 192, 2},
      {"9", 96, 1},
      {"1.5", 96, 1},
      {"", 192, 2},
      {"2x", 96, 1},
      {"-2", 96, 1},
      {" 2", 96, 1},
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(PixelScaleFor(c.tapcelScale, c.dpi), c.scale)
        << (c.tapcelScale ? c.tapcelScale : "(unset)") << " " << c.dpi.value_or(-1);
  }
}

// Only a line whose name is exactly Xft.dpi sets the value, so neither the wildcard *dpi nor
// Xft.dpix counts, and a line without a colon is passed over. The text nan does parse as a number
// and fails only at the finiteness test.
TEST(PixelScale, XftDpiIsReadFromTheResourceString) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"", std::nullopt},
      {"Xft.dpi:\t192\n", 192},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
      {"Xft.dpi: 120.5", 120.5},
      {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192},  // the last one set
      {"Xft.dpi:\tlarge\n", std::nullopt},
      {"Xft.dpi:\t-192\n", std::nullopt},
      {"Xft.dpi:\t0\n", std::nullopt},
      {"Xft.dpi:\tnan\n", std::nullopt},
      {"*dpi:\t192\n", std::nullopt},
      {"Xft.dpix:\t192\n", std::nullopt},
      {"Xft.dpi", std::nullopt},
  };
  for (const auto& [resources, dpi] : cases) {
    EXPECT_EQ(XftDpiOf(resources), dpi) << resources;
  }
}

// The division to device pixels must round down, not towards zero: -1 at scale 2 gives -1 where
// plain int division gives 0, so pixels left of the origin do not share device pixel 0.
TEST(PixelScale, DevicePixelsAndPixelsConvertBothWays) {
  EXPECT_EQ(ToDevice(0, 2), 0);
  EXPECT_EQ(ToDevice(1, 2), 0);
  EXPECT_EQ(ToDevice(559, 2), 279);
  EXPECT_EQ(ToDevice(-1, 2), -1);
  EXPECT_EQ(ToDevice(-2, 2), -1);
  EXPECT_EQ(ToDevice(-3, 2), -2);
  // The product, 2 to the 33rd, does not fit an int, and the result is expected to stop at the
  // limit instead of wrapping.
  EXPECT_EQ(ToPixels(1 << 30, 8), INT_MAX);
  EXPECT_EQ(ToPixels(-(1 << 30), 8), INT_MIN);
  const Rect covered = CoveringDevice(Rect{3, 5, 4, 1}, 2);  // pixels 3..6 and row 5
  EXPECT_EQ(covered.x, 1);
  EXPECT_EQ(covered.y, 2);
  EXPECT_EQ(covered.width, 3);   // device columns 1, 2, 3
  EXPECT_EQ(covered.height, 1);  // device row 2
  const Rect whole = CoveringDevice(Rect{0, 0, 560, 750}, 2);
  EXPECT_EQ(whole.width, 280);
  EXPECT_EQ(whole.height, 375);
}

}  // namespace
}  // namespace tapcel::backend::x11
