/*
 * Maps X keysyms to virtual-key codes and, separately, to Unicode code points. A key press arrives
 * as the keysym in effect plus the plain and shifted keysyms of the active and the base group.
 * VirtualKeyFor tries tables and range rules on these in a fixed order, and the first non-zero
 * code wins. Zero means "no code" throughout, and nothing here keeps state.
 */
#include "platform/backend/x11/keymap.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace tapcel::backend::x11 {
namespace {

using KeysymCode = std::pair<unsigned long, int>;

// Keypad keys keep codes of their own so that the launcher can tell them from the number row;
// with NumLock off they give the navigation codes, as the device's keypad does.
constexpr std::array kKeypad{
    KeysymCode{XK_KP_0, 0x60},         KeysymCode{XK_KP_1, 0x61},
    KeysymCode{XK_KP_2, 0x62},         KeysymCode{XK_KP_3, 0x63},
    KeysymCode{XK_KP_4, 0x64},         KeysymCode{XK_KP_5, 0x65},
    KeysymCode{XK_KP_6, 0x66},         KeysymCode{XK_KP_7, 0x67},
    KeysymCode{XK_KP_8, 0x68},         KeysymCode{XK_KP_9, 0x69},
    KeysymCode{XK_KP_Multiply, 0x6A},  KeysymCode{XK_KP_Add, 0x6B},
    KeysymCode{XK_KP_Separator, 0x6C}, KeysymCode{XK_KP_Subtract, 0x6D},
    KeysymCode{XK_KP_Decimal, 0x6E},   KeysymCode{XK_KP_Divide, 0x6F},
    KeysymCode{XK_KP_Enter, 0x0D},     KeysymCode{XK_KP_Space, 0x20},
    KeysymCode{XK_KP_Tab, 0x09},       KeysymCode{XK_KP_Home, 0x24},
    KeysymCode{XK_KP_End, 0x23},       KeysymCode{XK_KP_Prior, 0x21},
    KeysymCode{XK_KP_Next, 0x22},      KeysymCode{XK_KP_Left, 0x25},
    KeysymCode{XK_KP_Up, 0x26},        KeysymCode{XK_KP_Right, 0x27},
    KeysymCode{XK_KP_Down, 0x28},      KeysymCode{XK_KP_Insert, 0x2D},
    KeysymCode{XK_KP_Delete, 0x2E},    KeysymCode{XK_KP_Begin, 0x0C},
    KeysymCode{XK_KP_Equal, 0xBB},
};

// Holds both function keysyms (0xFF00 and up) and printing ones such as XK_minus; VirtualKeyFor
// consults the two sorts at different stages. Left and right Shift, Control and Alt share one
// code.
constexpr std::array kNamed{
    KeysymCode{XK_BackSpace, 0x08},
    KeysymCode{XK_Tab, 0x09},
    KeysymCode{XK_ISO_Left_Tab, 0x09},
    KeysymCode{XK_Clear, 0x0C},
    KeysymCode{XK_Return, 0x0D},
    KeysymCode{XK_Shift_L, 0x10},
    KeysymCode{XK_Shift_R, 0x10},
    KeysymCode{XK_Control_L, 0x11},
    KeysymCode{XK_Control_R, 0x11},
    KeysymCode{XK_Alt_L, 0x12},
    KeysymCode{XK_Alt_R, 0x12},
    KeysymCode{XK_Meta_L, 0x12},
    KeysymCode{XK_Meta_R, 0x12},
    KeysymCode{XK_ISO_Level3_Shift, 0x12},
    KeysymCode{XK_Pause, 0x13},
    KeysymCode{XK_Caps_Lock, 0x14},
    // The kana key: a JIS keyboard's Hiragana_Katakana, and the lock and the two halves that
    // other layouts put there.
    KeysymCode{XK_Hiragana_Katakana, 0x15},
    KeysymCode{XK_Kana_Lock, 0x15},
    KeysymCode{XK_Kana_Shift, 0x15},
    KeysymCode{XK_Hiragana, 0x15},
    KeysymCode{XK_Katakana, 0x15},
    KeysymCode{XK_Henkan_Mode, 0x1C},
    KeysymCode{XK_Muhenkan, 0x1D},
    KeysymCode{XK_Escape, 0x1B},
    KeysymCode{XK_space, 0x20},
    KeysymCode{XK_Prior, 0x21},
    KeysymCode{XK_Next, 0x22},
    KeysymCode{XK_End, 0x23},
    KeysymCode{XK_Home, 0x24},
    KeysymCode{XK_Left, 0x25},
    KeysymCode{XK_Up, 0x26},
    KeysymCode{XK_Right, 0x27},
    KeysymCode{XK_Down, 0x28},
    KeysymCode{XK_Print, 0x2C},
    KeysymCode{XK_Insert, 0x2D},
    KeysymCode{XK_Delete, 0x2E},
    KeysymCode{XK_Super_L, 0x5B},
    KeysymCode{XK_Super_R, 0x5C},
    KeysymCode{XK_Menu, 0x5D},
    KeysymCode{XK_Num_Lock, 0x90},
    KeysymCode{XK_Scroll_Lock, 0x91},
    // Punctuation by the US positions, which the device's keyboard also uses for its codes.
    KeysymCode{XK_semicolon, 0xBA},
    KeysymCode{XK_equal, 0xBB},
    KeysymCode{XK_comma, 0xBC},
    KeysymCode{XK_minus, 0xBD},
    KeysymCode{XK_period, 0xBE},
    KeysymCode{XK_slash, 0xBF},
    KeysymCode{XK_grave, 0xC0},
    KeysymCode{XK_bracketleft, 0xDB},
    KeysymCode{XK_backslash, 0xDC},
    KeysymCode{XK_bracketright, 0xDD},
    KeysymCode{XK_apostrophe, 0xDE},
};

// Returns 0 for a keysym not in the table, so no entry may carry the code 0.
template <std::size_t N>
int Find(const std::array<KeysymCode, N>& table, unsigned long keysym) {
  for (const auto& [sym, code] : table) {
    if (sym == keysym) {
      return code;
    }
  }
  return 0;
}

bool IsKeypad(unsigned long keysym) {
  return keysym >= XK_KP_Space && keysym <= XK_KP_Equal;
}

// XK_7 gives 0x30 + 7 = 0x37.
int DigitCode(unsigned long keysym) {
  return keysym >= XK_0 && keysym <= XK_9 ? 0x30 + static_cast<int>(keysym - XK_0) : 0;
}

// Both cases give the capital's code: XK_c and XK_C are both 0x43.
int LetterCode(unsigned long keysym) {
  if (keysym >= XK_a && keysym <= XK_z) {
    return 'A' + static_cast<int>(keysym - XK_a);
  }
  if (keysym >= XK_A && keysym <= XK_Z) {
    return 'A' + static_cast<int>(keysym - XK_A);
  }
  return 0;
}

// XK_F5 gives 0x70 + 4 = 0x74.
int FunctionKeyCode(unsigned long keysym) {
  return keysym >= XK_F1 && keysym <= XK_F24 ? 0x70 + static_cast<int>(keysym - XK_F1) : 0;
}

// The first non-zero code that rule gives for the key's levels, active group first.
template <class Rule>
int FromLevels(const KeyKeysyms& key, Rule rule) {
  for (unsigned long sym : {key.unshifted, key.shifted, key.baseUnshifted, key.baseShifted}) {
    if (int code = rule(sym); code != 0) {
      return code;
    }
  }
  return 0;
}

}  // namespace

// The order of the steps matters: each one settles keys that a later one would code differently or
// miss.
int VirtualKeyFor(const KeyKeysyms& key) {
  // Final for keypad keysyms: one missing from the table, such as XK_KP_F1, gives 0 and no other
  // level is tried.
  if (IsKeypad(key.effective)) {
    return Find(kKeypad, key.effective);
  }
  if (int code = FunctionKeyCode(key.effective); code != 0) {
    return code;
  }
  // Punctuation found here has to wait: on a French layout the 6 key gives XK_minus unshifted, and
  // taking it now would yield 0xBD instead of the digit's 0x36.
  if (int code = Find(kNamed, key.effective); code != 0 && key.effective >= 0xFF00) {
    return code;
  }
  // Shift+1 on a US layout has XK_exclam in effect, but the unshifted level still gives 0x31.
  if (int code = FromLevels(key, DigitCode); code != 0) {
    return code;
  }
  // With a Cyrillic group active, the letter comes from the base group if that one is Latin.
  if (int code = FromLevels(key, LetterCode); code != 0) {
    return code;
  }
  // Now the named keysyms below 0xFF00 that were held back: punctuation, space, XK_ISO_Left_Tab
  // and XK_ISO_Level3_Shift.
  if (int code = Find(kNamed, key.effective); code != 0) {
    return code;
  }
  // Shifted punctuation ends here: Shift+; has XK_colon in effect, which is not in the table, and
  // the unshifted XK_semicolon gives 0xBA.
  return Find(kNamed, key.unshifted);
}

// Returns 0 for keysyms outside both ranges, which include function keys and the control codes
// 0x7F to 0x9F.
std::uint32_t CodePointForKeysym(unsigned long keysym) {
  // Latin-1 keysyms equal their code points.
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
    return static_cast<std::uint32_t>(keysym);
  }
  // Keysyms 0x01000100 and up name a Unicode character directly (xdotool types through them).
  if (keysym >= 0x01000100 && keysym <= 0x0110FFFF) {
    // 0x010020AC becomes U+20AC; the upper bound above maps to U+10FFFF, the last code point.
    return static_cast<std::uint32_t>(keysym - 0x01000000);
  }
  return 0;
}

}  // namespace tapcel::backend::x11
