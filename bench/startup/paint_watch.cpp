// Measures the time from starting a program to its first paint, as the X server shows it:
// starts the program, polls three screen pixels inside the centred 280 x 375 window until they
// have the expected colour, ends the program and waits until the pixels are gone again.
//   paint_watch [--colour RRGGBB] [--at DX DY] RUNS WARMUP -- PROGRAM [ARGS...]
// --colour waits for another colour than #3366CC; --at watches one point alone, DX DY from the
// screen centre (a program whose window is not one colour, as the launcher's selected cell).
// Prints one line per measured run (microseconds) and then "median <microseconds>".
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned long kDefaultColour = 0x3366CC;
constexpr int kWidth = 280;
constexpr int kHeight = 375;

struct Probe {
  Display* display;
  Window root;
  unsigned long colour;
  std::vector<std::array<int, 2>> points;
};

Probe MakeProbe(Display* display, unsigned long colour, const int* offset) {
  int screen = DefaultScreen(display);
  int width = DisplayWidth(display, screen);
  int height = DisplayHeight(display, screen);
  Probe probe{display, RootWindow(display, screen), colour, {}};
  if (offset != nullptr) {
    probe.points = {{width / 2 + offset[0], height / 2 + offset[1]}};
  } else {
    int left = (width - kWidth) / 2;
    int top = (height - kHeight) / 2;
    probe.points = {{left + 8, top + 8},
                    {left + kWidth / 2, top + kHeight / 2},
                    {left + kWidth - 9, top + kHeight - 60}};
  }
  return probe;
}

bool Painted(const Probe& probe) {
  for (const auto& point : probe.points) {
    XImage* image =
        XGetImage(probe.display, probe.root, point[0], point[1], 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
      return false;
    }
    unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    if (pixel != probe.colour) {
      return false;
    }
  }
  return true;
}

// One run in microseconds, -1 when the program did not paint within ten seconds. A warm-up
// run lives on a while after its paint, as a program does in use: it writes its caches once
// it waits for input, and a start ended at once would leave the measured starts cold.
long MeasureOnce(const Probe& probe, char** argv, bool warmup) {
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
    return -1;
  }
  long elapsed = -1;
  while (Clock::now() - start < std::chrono::seconds(10)) {
    if (Painted(probe)) {
      elapsed = static_cast<long>(
          std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (warmup) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  for (int i = 0; i < 500 && Painted(probe); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long colour = kDefaultColour;
  int offset[2] = {0, 0};
  bool onePoint = false;
  while (argc > 1 && std::strncmp(argv[1], "--", 2) == 0 && argv[1][2] != '\0') {
    if (std::strcmp(argv[1], "--at") == 0 && argc > 3) {
      onePoint = true;
      offset[0] = std::atoi(argv[2]);
      offset[1] = std::atoi(argv[3]);
      argc -= 2;
      argv += 2;
    } else if (std::strcmp(argv[1], "--colour") == 0 && argc > 2) {
      colour = std::strtoul(argv[2], nullptr, 16) & 0xFFFFFF;
      --argc;
      ++argv;
    } else {
      break;
    }
    --argc;
    ++argv;
  }
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
    std::fprintf(stderr,
                 "usage: paint_watch [--colour RRGGBB] [--at DX DY] RUNS WARMUP -- PROGRAM "
                 "[ARGS...]\n");
    return 2;
  }
  int runs = std::atoi(argv[1]);
  int warmup = std::atoi(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || runs <= 0) {
    return 2;
  }
  Probe probe = MakeProbe(display, colour, onePoint ? offset : nullptr);
  std::vector<long> times;
  for (int i = 0; i < warmup + runs; ++i) {
    long t = MeasureOnce(probe, argv + 4, i < warmup);
    if (t < 0) {
      std::fprintf(stderr, "run %d: no paint\n", i);
      return 1;
    }
    if (i >= warmup) {
      times.push_back(t);
      std::printf("%ld\n", t);
    }
  }
  std::sort(times.begin(), times.end());
  std::size_t n = times.size();
  long median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  std::printf("median %ld\n", median);
  XCloseDisplay(display);
  return 0;
}
