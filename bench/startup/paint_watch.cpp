// Measures the time from starting a program to its first whole frame, as the X server shows it:
// paints the empty screen a colour that no frame has, starts the program, polls the points that
// its finished frame has until every one shows its colour, ends the program and waits until the
// screen is empty again.
//   paint_watch [--frame plain|launcher|settings] [--scale N] [--before COMMAND] RUNS WARMUP --
//               PROGRAM ...
// --frame names the frame to wait for: plain (the default) is the benchmark's one-colour window,
// launcher the launcher's window with its soft-key strip, settings the settings editor's. --before
// runs COMMAND through the shell before each start, outside the clock (to empty a cache or touch a
// listed file). --scale N looks for the frame drawn N times as large each way, each of its pixels
// an N x N block (a program started with TAPCEL_SCALE=N). Prints one line per measured run: the
// time in microseconds. It is meant for an X server of its own: it leaves the root window in its
// colour.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Both frames' windows put a 280 x 375 client area in the middle of the screen; the launcher's
// soft-key strip lies below it, inside the same X window.
constexpr int kClientWidth = 280;
constexpr int kClientHeight = 375;
// The screen between starts: a colour none of the frames has, so that a frame's black edges can
// be told from a window that shows what lies under it, as an unpainted one does.
constexpr std::uint32_t kEmptyScreen = 0x102030;

// One point of a finished frame: where it lies from the client area's top-left, and its colour.
struct FramePoint {
  int dx;
  int dy;
  std::uint32_t colour;
};

constexpr std::uint32_t kPlainBlue = 0x3366CC;
constexpr FramePoint kPlainFrame[] = {
    {0, 0, kPlainBlue},     {140, 0, kPlainBlue},   {279, 0, kPlainBlue},    // top row
    {140, 187, kPlainBlue},                                                  // centre
    {0, 374, kPlainBlue},   {140, 374, kPlainBlue}, {279, 374, kPlainBlue},  // bottom row
};

// The launcher's window with its list's first page: a raised panel, the centre cell selected in
// yellow, and the two soft keys as raised buttons. None of these points lies on an icon or on
// text, so they hold whatever the list shows.
constexpr std::uint32_t kLight = 0xDFDFDF;  // the outer top-left ring of a raised edge
constexpr std::uint32_t kFace = 0xC0C0C0;
constexpr std::uint32_t kDark = 0x000000;  // the outer bottom-right ring of a raised edge
constexpr std::uint32_t kSelected = 0xFFFF00;
constexpr FramePoint kLauncherFrame[] = {
    {0, 0, kLight},        {140, 0, kLight},      {279, 0, kDark},     // top row
    {104, 188, kSelected}, {140, 215, kSelected},                      // centre cell, by its icon
    {0, 374, kDark},       {140, 374, kDark},     {279, 374, kDark},   // bottom row of the panel
    {70, 380, kFace},      {139, 380, kDark},     {140, 380, kLight},  // the soft keys' faces
    {210, 380, kFace},                                                 //   and where they meet
    {0, 400, kDark},       {140, 400, kDark},     {279, 400, kDark},   // bottom row of the strip
};

// The settings editor's window, the device's working area (240 x 294, its soft-key strip the
// last 26 rows) in the middle of the screen: the white background, the list's frame and empty
// right part, two buttons' faces and the two soft keys. No point lies on a row's text.
constexpr int kSettingsWidth = 240;
constexpr int kSettingsHeight = 294;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr FramePoint kSettingsFrame[] = {
    {230, 150, kWhite}, {230, 260, kWhite},  // the background
    {5, 100, kDark},    {110, 150, kWhite},  // the list's frame, its rows' empty right part
    {135, 20, kFace},   {10, 225, kFace},    // the buttons "上へ移動" and "追加"
    {20, 281, kFace},   {119, 281, kDark},   // the soft keys
    {120, 281, kLight}, {220, 281, kFace},
};

struct Screen {
  xcb_connection_t* connection;
  xcb_window_t root;
  int left;  // the client area's top-left on the screen
  int top;
  int scale;  // screen pixels a frame's pixel is drawn as, each way
};

struct Options {
  std::span<const FramePoint> frame{kPlainFrame};
  int frameWidth = kClientWidth;  // the frame's window, centred on the screen
  int frameHeight = kClientHeight;
  int scale = 1;
  const char* before = nullptr;
  int runs = 0;
  int warmup = 0;
  char** program = nullptr;
};

// The colours the screen shows at the frame's points, asked for in one round trip.
std::vector<std::uint32_t> ColoursAt(const Screen& screen, std::span<const FramePoint> frame) {
  std::vector<xcb_get_image_cookie_t> cookies;
  for (const FramePoint& point : frame) {
    cookies.push_back(
        xcb_get_image(screen.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen.root,
                      static_cast<std::int16_t>(screen.left + point.dx * screen.scale),
                      static_cast<std::int16_t>(screen.top + point.dy * screen.scale), 1, 1, ~0u));
  }
  std::vector<std::uint32_t> colours;
  for (xcb_get_image_cookie_t cookie : cookies) {
    xcb_get_image_reply_t* reply = xcb_get_image_reply(screen.connection, cookie, nullptr);
    std::uint32_t colour = ~0u;
    if (reply != nullptr && xcb_get_image_data_length(reply) >= 4) {
      std::memcpy(&colour, xcb_get_image_data(reply), 4);
      colour &= 0xFFFFFF;
    }
    std::free(reply);
    colours.push_back(colour);
  }
  return colours;
}

bool WholeFrameShown(const Screen& screen, std::span<const FramePoint> frame) {
  std::vector<std::uint32_t> colours = ColoursAt(screen, frame);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    if (colours[i] != frame[i].colour) {
      return false;
    }
  }
  return true;
}

bool ScreenEmpty(const Screen& screen, std::span<const FramePoint> frame) {
  for (std::uint32_t colour : ColoursAt(screen, frame)) {
    if (colour != kEmptyScreen) {
      return false;
    }
  }
  return true;
}

void ReportMissingPoints(const Screen& screen, std::span<const FramePoint> frame) {
  std::vector<std::uint32_t> colours = ColoursAt(screen, frame);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    if (colours[i] != frame[i].colour) {
      std::fprintf(stderr, "  at %d,%d of the window: %06X, not %06X\n", frame[i].dx, frame[i].dy,
                   colours[i], frame[i].colour);
    }
  }
}

// One run in microseconds, -1 when the whole frame was not shown within ten seconds. A warm-up
// run lives on a while after its frame, as a program does in use: it writes its caches once it
// waits for input, and a start ended at once would leave the measured starts cold.
long MeasureOnce(const Screen& screen, const Options& options, bool warmup) {
  if (options.before != nullptr && std::system(options.before) != 0) {
    std::fprintf(stderr, "the command before the start failed: %s\n", options.before);
    return -1;
  }
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, options.program[0], nullptr, nullptr, options.program, environ) != 0) {
    return -1;
  }
  long elapsed = -1;
  while (Clock::now() - start < std::chrono::seconds(10)) {
    if (WholeFrameShown(screen, options.frame)) {
      elapsed = static_cast<long>(
          std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (elapsed < 0) {
    ReportMissingPoints(screen, options.frame);
  }
  if (warmup) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else if (elapsed < 0) {
    std::fprintf(stderr, "  the program ended by itself, status %d\n", status);
  }
  for (int i = 0; i < 500 && !ScreenEmpty(screen, options.frame); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return elapsed;
}

bool ReadOptions(int argc, char** argv, Options& options) {
  int i = 1;
  for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0 && argv[i][2] != '\0'; i += 2) {
    if (std::strcmp(argv[i], "--frame") == 0 && std::strcmp(argv[i + 1], "launcher") == 0) {
      options.frame = kLauncherFrame;
    } else if (std::strcmp(argv[i], "--frame") == 0 && std::strcmp(argv[i + 1], "settings") == 0) {
      options.frame = kSettingsFrame;
      options.frameWidth = kSettingsWidth;
      options.frameHeight = kSettingsHeight;
    } else if (std::strcmp(argv[i], "--frame") == 0 && std::strcmp(argv[i + 1], "plain") == 0) {
      options.frame = kPlainFrame;
    } else if (std::strcmp(argv[i], "--scale") == 0) {
      options.scale = std::atoi(argv[i + 1]);
      if (options.scale < 1 || options.scale > 8) {
        return false;
      }
    } else if (std::strcmp(argv[i], "--before") == 0) {
      options.before = argv[i + 1];
    } else {
      return false;
    }
  }
  if (argc - i < 4 || std::strcmp(argv[i + 2], "--") != 0) {
    return false;
  }
  options.runs = std::atoi(argv[i]);
  options.warmup = std::atoi(argv[i + 1]);
  options.program = argv + i + 3;
  return options.runs > 0 && options.warmup >= 0;
}

// The screen's root, painted the empty colour, and where the frames' client area lies on it.
// The points are read as 32-bit little-endian pixels of a 24-bit TrueColor screen, as Xvfb's.
bool OpenScreen(Screen& screen, const Options& options) {
  screen.connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(screen.connection)) {
    return false;
  }
  const xcb_setup_t* setup = xcb_get_setup(screen.connection);
  const xcb_screen_t* first = xcb_setup_roots_iterator(setup).data;
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || first->root_depth != 24) {
    std::fprintf(stderr, "paint_watch reads 24-bit little-endian screens only\n");
    return false;
  }
  screen.root = first->root;
  // Centred in the programs' own pixels, as they centre themselves on a scaled screen.
  screen.scale = options.scale;
  screen.left = (first->width_in_pixels / options.scale - options.frameWidth) / 2 * options.scale;
  screen.top = (first->height_in_pixels / options.scale - options.frameHeight) / 2 * options.scale;
  std::uint32_t background = kEmptyScreen;
  xcb_change_window_attributes(screen.connection, screen.root, XCB_CW_BACK_PIXEL, &background);
  xcb_clear_area(screen.connection, 0, screen.root, 0, 0, 0, 0);
  xcb_flush(screen.connection);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) {
    std::fprintf(
        stderr,
        "usage: paint_watch [--frame plain|launcher|settings] [--scale N] [--before COMMAND] RUNS "
        "WARMUP -- PROGRAM [ARGS...]\n");
    return 2;
  }
  Screen screen{};
  if (!OpenScreen(screen, options)) {
    return 2;
  }
  for (int i = 0; i < options.warmup + options.runs; ++i) {
    long t = MeasureOnce(screen, options, i < options.warmup);
    if (t < 0) {
      std::fprintf(stderr, "run %d of %s: no whole frame\n", i, options.program[0]);
      return 1;
    }
    if (i >= options.warmup) {
      std::printf("%ld\n", t);
    }
  }
  xcb_disconnect(screen.connection);
  return 0;
}
