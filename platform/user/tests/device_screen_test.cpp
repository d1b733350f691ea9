// Where CW_USEDEFAULT puts a window on a desktop: the device's working area, centred.
#include <gtest/gtest.h>

#include "platform/user/device_screen.h"
#include "platform/user/tests/recorder.h"

using namespace usertest;
using tapcel::user::CentredRect;

namespace {

// RECT has no equality operator, so both sides of a check go through this text form; a failure
// then prints the four edges.
std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

TEST(DeviceScreen, CentredRectStaysInsideTheScreenWhereItFits) {
  struct Case {
    const char* what;
    int width;
    int height;
    RECT around;
    RECT screen;
    RECT place;
  };
  const RECT screen{0, 0, 1024, 768};
  // Half the spare room goes on the left and top: (1024 - 240) / 2 = 392. The bottom-right owner
  // would give 1000 + (24 - 240) / 2 = 892, which is pulled back to 1024 - 240 = 784. Where the
  // window is larger than the screen there is no such pull, so -20 and -47 stand.
  const Case cases[] = {
      {"on the screen", 240, 294, screen, screen, {392, 237, 632, 531}},
      {"odd room rounds down",
       240,
       294,
       {0, 0, 1023, 767},
       {0, 0, 1023, 767},
       {391, 236, 631, 530}},
      {"over an owner", 240, 294, {400, 300, 600, 400}, screen, {380, 203, 620, 497}},
      {"owner near the top left", 240, 294, {0, 0, 100, 100}, screen, {0, 0, 240, 294}},
      {"owner near the bottom right",
       240,
       294,
       {1000, 700, 1024, 768},
       screen,
       {784, 474, 1024, 768}},
      {"screen too small: centred, off its edges",
       240,
       294,
       {0, 0, 200, 200},
       {0, 0, 200, 200},
       {-20, -47, 220, 247}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Text(CentredRect(c.width, c.height, c.around, c.screen)), Text(c.place));
  }
}

// A size given is kept; CW_USEDEFAULT gives 240 x 294 (the device's 320 less its 26-pixel task
// bar) and a default position centres the window on the screen, or on its owner.
TEST(DeviceScreen, DefaultSizeAndPlaceOfATopLevelWindow) {
  struct Case {
    const char* what;
    int x;
    int y;
    int width;
    int height;
    bool owned;
    RECT window;
  };
  // On the 480 x 640 desktop the default place is (480 - 240) / 2 = 120 and (640 - 294) / 2 = 173.
  // The owner spans 280,400 to 480,520, so its centre is 380,460 and a 100 x 50 window starts at
  // 330,435.
  const Case cases[] = {
      {"default size and place", CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, false, {120, 173, 360, 467}},
      {"default place, a size given", CW_USEDEFAULT, 0, 280, 375, false, {100, 132, 380, 507}},
      {"a place given, default size", 10, 20, CW_USEDEFAULT, 0, false, {10, 20, 250, 314}},
      {"both given", 10, 20, 100, 50, false, {10, 20, 110, 70}},
      {"default place over the owner", CW_USEDEFAULT, 0, 100, 50, true, {330, 435, 430, 485}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh(480, 640);
    HWND owner = CreateRecorded(u"owner", WS_POPUP | WS_VISIBLE, 280, 400, 200, 120);
    HWND top = CreateWindowExW(0, u"Rec", u"top", WS_VISIBLE, c.x, c.y, c.width, c.height,
                               c.owned ? owner : nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    RECT window{};
    GetWindowRect(top, &window);
    EXPECT_EQ(Text(window), Text(c.window));
  }
  Fresh(480, 640);
  // The parent sits at the screen's origin because GetWindowRect answers in screen coordinates;
  // anywhere else its own offset would show up in the child's zeros.
  HWND parent = CreateRecorded(u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
  HWND child = CreateRecorded(u"child", WS_CHILD | WS_VISIBLE, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                              parent, 7);
  RECT place{};
  GetWindowRect(child, &place);
  EXPECT_EQ(Text(place), "0,0 0,0") << "a child gets zeros";
}

}  // namespace
