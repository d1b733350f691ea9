/*
 * Filters key events by three records per key code: NoteKeysDown marks keys as foreign, and Drops
 * swallows their events until a press comes whose time stamp differs from the last release's.
 */
#include "platform/backend/x11/keys_from_elsewhere.h"

namespace tapcel::backend::x11 {

void KeysFromElsewhere::NoteKeysDown(const char (&keyVector)[32],
                                     const std::bitset<256>& pressedHere) {
  for (unsigned code = 0; code < 256; ++code) {
    const bool down = (static_cast<unsigned char>(keyVector[code / 8]) >> (code % 8)) & 1u;
    if (down && !pressedHere.test(code)) {
      keys_.set(code);
      // A release from an earlier hold must not let the next press through, so the key starts over
      // as held.
      released_.reset(code);
    }
  }
}

bool KeysFromElsewhere::Drops(bool press, unsigned keycode, std::uint64_t time) {
  const std::size_t code = keycode & 0xFF;
  if (!keys_.test(code)) {
    return false;
  }
  if (!press) {
    released_.set(code);
    releaseTime_[code] = time;
    return true;
  }
  if (released_.test(code)) {
    released_.reset(code);
    if (releaseTime_[code] != time) {
      keys_.reset(code);  // released for real, and pressed again here
      return false;
    }
  }
  return true;
}

void KeysFromElsewhere::Clear() {
  keys_.reset();
  released_.reset();
}

}  // namespace tapcel::backend::x11
