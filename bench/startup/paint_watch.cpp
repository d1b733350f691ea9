// Measures the time from starting a program to its first paint, as the X server shows it:
// starts the program, polls three screen pixels inside the centred 280 x 375 window until they
// have the expected colour, ends the program and waits until the pixels are gone again.
//   paint_watch RUNS WARMUP -- PROGRAM [ARGS...]
// Prints one line per measured run (microseconds) and then "median <microseconds>".
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
constexpr unsigned long kColour = 0x3366CC;
constexpr int kWidth = 280;
constexpr int kHeight = 375;

struct Probe {
  Display* display;
  Window root;
  int points[3][2];
};

Probe MakeProbe(Display* display) {
  int screen = DefaultScreen(display);
  int left = (DisplayWidth(display, screen) - kWidth) / 2;
  int top = (DisplayHeight(display, screen) - kHeight) / 2;
  return Probe{display,
               RootWindow(display, screen),
               {{left + 8, top + 8},
                {left + kWidth / 2, top + kHeight / 2},
                {left + kWidth - 9, top + kHeight - 60}}};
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
    if (pixel != kColour) {
      return false;
    }
  }
  return true;
}

// One run in microseconds, -1 when the program did not paint within ten seconds.
long MeasureOnce(const Probe& probe, char** argv) {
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
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
    std::fprintf(stderr, "usage: paint_watch RUNS WARMUP -- PROGRAM [ARGS...]\n");
    return 2;
  }
  int runs = std::atoi(argv[1]);
  int warmup = std::atoi(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || runs <= 0) {
    return 2;
  }
  Probe probe = MakeProbe(display);
  std::vector<long> times;
  for (int i = 0; i < warmup + runs; ++i) {
    long t = MeasureOnce(probe, argv + 4);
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
