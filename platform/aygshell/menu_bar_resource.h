// The menu-bar data resource ("SHMENUBAR", stored as RCDATA): the soft keys of a bar.
//
// Form: little-endian 16-bit words.
//   word 0      the menu resource whose item texts stand in for missing label strings
//   word 1      the number of buttons that follow
//   then per button seven words:
//     image index (I_IMAGENONE, -2, for none; images are not drawn here),
//     command id, state (TBSTATE_ENABLED 0x04 makes it pressable), style (TBSTYLE_*),
//     label string id (0 for none), reserved (0), sub-menu index (NOMENU 0xFFFF for none).
//
// Reading is defensive: a trailing odd byte is ignored, a count larger than the data gives
// only the buttons that are complete, and data shorter than the two header words is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tapcel::aygshell {

struct MenuBarButtonData {
  std::int16_t image = -2;
  std::uint16_t command = 0;
  std::uint16_t state = 0;
  std::uint16_t style = 0;
  std::uint16_t labelString = 0;
  std::uint16_t subMenu = 0xFFFF;
};

struct MenuBarData {
  std::uint16_t menuId = 0;
  std::vector<MenuBarButtonData> buttons;
};

inline constexpr std::size_t kMenuBarButtonWords = 7;

std::optional<MenuBarData> ParseMenuBarData(const std::uint8_t* bytes, std::size_t size);

}  // namespace tapcel::aygshell
