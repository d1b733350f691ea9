// Virtual-key codes from X keysyms, as the device's keyboard gives them. Pure: the caller reads
// the keysyms of the pressed key from the server; this decides the code.
#pragma once

#include <cstdint>

namespace tapcel::backend::x11 {

struct KeyKeysyms {
  // What the key gives for the modifiers held (NumLock decides KP_1 against KP_End).
  unsigned long effective = 0;
  // Its first two levels in the active group, whatever the modifiers: the number row of an
  // AZERTY keyboard has '&' on level 1 and '1' on level 2 and still gives the digit.
  unsigned long unshifted = 0;
  unsigned long shifted = 0;
  // Its first two levels in the first group, for a key whose active group (a kana layout, say)
  // carries no Latin letter or digit.
  unsigned long baseUnshifted = 0;
  unsigned long baseShifted = 0;
};

// The virtual-key code of a key, 0 when it has none.
int VirtualKeyFor(const KeyKeysyms& key);

// The character a keysym stands for, for when the input method gives no text; 0 for none.
std::uint32_t CodePointForKeysym(unsigned long keysym);

}  // namespace tapcel::backend::x11
