// Keys that were already down when the keyboard focus came to the program. Pure: key codes and
// server time stamps as X gives them.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

namespace tapcel::backend::x11 {

// A key pressed for another window, or one stuck down in the server (a press injected through
// XTEST whose release never came), would otherwise act here with its first auto-repeated press
// or with its release. Such a key is not the program's until it has been released and pressed
// again.
class KeysFromElsewhere {
 public:
  // The server's key vector sent with the focus (KeymapNotify: bit k of byte k/8 for key code
  // k): every key down in it that the program did not see pressed itself comes from elsewhere.
  void NoteKeysDown(const char (&keyVector)[32], const std::bitset<256>& pressedHere);

  // Whether a press or release of the key belongs to a key from elsewhere and is to be dropped.
  // Without detectable auto-repeat a held key repeats as a release and a press with the same
  // time stamp; that press still comes from elsewhere, a press at another time does not.
  bool Drops(bool press, unsigned keycode, std::uint64_t time);

  void Clear();

 private:
  std::bitset<256> keys_;
  std::bitset<256> released_;  // a release came; the key leaves unless a repeat's press follows
  std::array<std::uint64_t, 256> releaseTime_{};
};

}  // namespace tapcel::backend::x11
