/*
 * Checks the reader of menu-bar data and the split of a bar into two keys. The data is built as
 * little-endian bytes from readable words, read once whole and then in damaged forms, where the
 * number of buttons shows how much was accepted. The layout tests need only numbers, so no window
 * or resource is created.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/aygshell/aygshell.h"
#include "platform/aygshell/menu_bar.h"
#include "platform/aygshell/menu_bar_resource.h"

namespace {

using tapcel::aygshell::ParseMenuBarData;

// Writes the low byte first and keeps 16 bits of each value, so I_IMAGENONE, -2, becomes 0xFE
// 0xFF.
std::vector<std::uint8_t> Words(std::initializer_list<int> words) {
  std::vector<std::uint8_t> bytes;
  for (int word : words) {
    bytes.push_back(static_cast<std::uint8_t>(word & 0xff));
    bytes.push_back(static_cast<std::uint8_t>((word >> 8) & 0xff));
  }
  return bytes;
}

// The settings editor's bar: menu 102, OK (40001, string 104) and CANCEL (40007, string 40006).
const std::vector<std::uint8_t> kSettingsBar = Words(
    {102, 2, I_IMAGENONE, 40001, TBSTATE_ENABLED, TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE, 104, 0, NOMENU,
     I_IMAGENONE, 40007, TBSTATE_ENABLED, TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE, 40006, 0, NOMENU});

TEST(MenuBarResource, ReadsTheSettingsEditorsBar) {
  auto data = ParseMenuBarData(kSettingsBar.data(), kSettingsBar.size());
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->menuId, 102);
  // ASSERT and not EXPECT, since the lines below index both buttons.
  ASSERT_EQ(data->buttons.size(), 2u);
  EXPECT_EQ(data->buttons[0].command, 40001);
  EXPECT_EQ(data->buttons[0].labelString, 104);
  EXPECT_EQ(data->buttons[0].image, I_IMAGENONE);
  EXPECT_EQ(data->buttons[1].command, 40007);
  EXPECT_EQ(data->buttons[1].labelString, 40006);
  EXPECT_EQ(data->buttons[1].subMenu, NOMENU);
}

TEST(MenuBarResource, DamagedDataGivesWhatIsComplete) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool readable;
    std::size_t buttons;
  };
  std::vector<std::uint8_t> oddByte = kSettingsBar;
  oddByte.push_back(0x7f);
  // The full bar has 16 words. Without its last 4 bytes 14 are left, 12 of them after the header,
  // which is one button of seven words and a partial one.
  std::vector<std::uint8_t> cutInSecond(kSettingsBar.begin(), kSettingsBar.end() - 4);
  // The smaller of declared and complete buttons wins: a count of 5 with seven words of data gives
  // 1, and a count of 1 with fourteen words also gives 1. A header with count 0 is readable, while
  // a menu id alone is not.
  const Case cases[] = {
      {"empty", {}, false, 0},
      {"one byte", {1}, false, 0},
      {"menu id only", Words({102}), false, 0},
      {"no buttons", Words({102, 0}), true, 0},
      {"count larger than the data", Words({102, 5, -2, 1, 4, 0, 0, 0, 0xFFFF}), true, 1},
      {"second button cut short", cutInSecond, true, 1},
      {"trailing odd byte", oddByte, true, 2},
      {"count smaller than the data", Words({102, 1, -2, 1, 4, 0, 0, 0, 0, -2, 2, 4, 0, 0, 0, 0}),
       true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto data = ParseMenuBarData(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(data.has_value(), c.readable);
    if (data) {
      EXPECT_EQ(data->buttons.size(), c.buttons);
    }
  }
  // Null is refused whatever size comes with it.
  EXPECT_FALSE(ParseMenuBarData(nullptr, 100).has_value());
}

TEST(SoftKeyLayout, TheLeftAndRightHalvesAreTheTwoKeys) {
  using tapcel::aygshell::SoftKeyAt;
  struct Case {
    int width, x, keys, key;
  };
  // The pairs 139 and 140, and 279 and 280, sit on either side of the middle and of the right
  // edge. At 200 with one key, and at 10 with none, the point is inside the bar but on no key.
  const Case cases[] = {{280, 0, 2, 0},    {280, 139, 2, 0}, {280, 140, 2, 1},  {280, 279, 2, 1},
                        {280, 280, 2, -1}, {280, -1, 2, -1}, {280, 200, 1, -1}, {280, 10, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(SoftKeyAt(c.width, c.x, c.keys), c.key);
  }
  // For an odd width the halves still cover the bar: the right key starts at 140 and is 141 wide.
  RECT right = tapcel::aygshell::SoftKeyRect(281, 26, 1);
  EXPECT_EQ(right.left, 140);
  EXPECT_EQ(right.right, 281);
}

}  // namespace
