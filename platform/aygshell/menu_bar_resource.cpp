/*
 * Turns the bytes of a menu-bar resource into a record with its buttons, bounded by both the
 * declared count and the data present.
 */
#include "platform/aygshell/menu_bar_resource.h"

namespace tapcel::aygshell {
namespace {

// The index counts words, not bytes, and is not checked; the caller keeps it within the data.
std::uint16_t WordAt(const std::uint8_t* bytes, std::size_t index) {
  return static_cast<std::uint16_t>(bytes[index * 2] | (bytes[index * 2 + 1] << 8));
}

}  // namespace

std::optional<MenuBarData> ParseMenuBarData(const std::uint8_t* bytes, std::size_t size) {
  std::size_t words = size / 2;
  if (bytes == nullptr || words < 2) {
    return std::nullopt;
  }
  MenuBarData data;
  data.menuId = WordAt(bytes, 0);
  std::size_t declared = WordAt(bytes, 1);
  // Cannot wrap below zero, as fewer than two words were refused above. With 14 words this is 12 /
  // 7 = 1 button.
  std::size_t complete = (words - 2) / kMenuBarButtonWords;
  std::size_t count = declared < complete ? declared : complete;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t base = 2 + i * kMenuBarButtonWords;
    MenuBarButtonData button;
    // The signed cast turns 0xFFFE back into -2.
    button.image = static_cast<std::int16_t>(WordAt(bytes, base));
    button.command = WordAt(bytes, base + 1);
    button.state = WordAt(bytes, base + 2);
    button.style = WordAt(bytes, base + 3);
    button.labelString = WordAt(bytes, base + 4);
    // Skips base + 5, the reserved word.
    button.subMenu = WordAt(bytes, base + 6);
    data.buttons.push_back(button);
  }
  return data;
}

}  // namespace tapcel::aygshell
