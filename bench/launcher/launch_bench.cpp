// The launcher's own costs, measured on the X display of $DISPLAY: from a key press (XTEST) to
// the first instruction of the started program, and the launcher's peak memory with a list of
// 36 entries, beside the baseline of the same program started with posix_spawn. The folder given
// holds Tapcel_es and a tapcel.ini whose entries are copies of the recording program (rec1 ...
// rec36; see run.sh).
//   launch_bench FOLDER RUNS
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

long long NowNs() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::string FocusedTitle(Display* display) {
  Window focus;
  int revert;
  XGetInputFocus(display, &focus, &revert);
  for (int depth = 0; depth < 4 && focus > PointerRoot; ++depth) {
    char* name = nullptr;
    if (XFetchName(display, focus, &name) && name != nullptr) {
      std::string title = name;
      XFree(name);
      return title;
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, focus, &root, &parent, &children, &count)) {
      break;
    }
    if (children != nullptr) {
      XFree(children);
    }
    focus = parent;
  }
  return "";
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

long long StartOf(const std::string& log) {
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("start_ns=", 0) == 0) {
      return std::stoll(line.substr(9));
    }
  }
  return 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Run {
  double keyToStartMs = -1;
  long peakKb = 0;
};

Run OneRun(Display* display, const std::string& folder) {
  Run run;
  const std::string exe = folder + "/Tapcel_es";
  const std::string log = folder + "/rec5.log";
  std::remove(log.c_str());
  char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) {
    return run;
  }
  if (WaitFor([&] { return FocusedTitle(display) == "Tapcel[es]"; }, 10000)) {
    // The first paint is done by the time the launcher reads keys; give it a moment to settle.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const KeyCode enter = XKeysymToKeycode(display, XK_Return);
    const long long pressed = NowNs();
    XTestFakeKeyEvent(display, enter, True, CurrentTime);
    XFlush(display);
    XTestFakeKeyEvent(display, enter, False, CurrentTime);
    XFlush(display);
    if (WaitFor([&] { return access(log.c_str(), F_OK) == 0; }, 5000)) {
      run.keyToStartMs = (StartOf(log) - pressed) / 1e6;
    }
  }
  int status = 0;
  rusage usage{};
  if (!WaitFor([&] { return wait4(pid, &status, WNOHANG, &usage) == pid; }, 5000)) {
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
  }
  run.peakKb = usage.ru_maxrss;
  return run;
}

// The baseline, taken between the launcher's runs: the same recording program started with
// posix_spawn, from the call to its first instruction.
double SpawnToStartMs(const std::string& folder) {
  const std::string program = folder + "/rec5";
  const std::string log = program + ".log";
  std::remove(log.c_str());
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid;
  const long long called = NowNs();
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    return -1;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return (StartOf(log) - called) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER RUNS\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "launch_bench: no display\n");
    return 1;
  }
  const std::string folder = argv[1];
  const int runs = std::atoi(argv[2]);
  OneRun(display, folder);  // warm-up: caches, the font path
  std::vector<double> latencies, peaks, spawns;
  for (int i = 0; i < runs; ++i) {
    const Run run = OneRun(display, folder);
    if (run.keyToStartMs >= 0) {
      latencies.push_back(run.keyToStartMs);
    }
    peaks.push_back(run.peakKb / 1024.0);
    if (const double spawn = SpawnToStartMs(folder); spawn >= 0) {
      spawns.push_back(spawn);
    }
  }
  std::printf("key press to the started program's first instruction: median %.3f ms (%zu runs)\n",
              Median(latencies), latencies.size());
  std::printf(
      "baseline, posix_spawn of the same program to its first instruction: median %.3f ms"
      " (ratio %.2f)\n",
      Median(spawns), Median(spawns) > 0 ? Median(latencies) / Median(spawns) : 0.0);
  std::printf("launcher peak memory (max RSS) with 36 entries: median %.2f MB, max %.2f MB\n",
              Median(peaks), *std::max_element(peaks.begin(), peaks.end()));
  XCloseDisplay(display);
  return latencies.size() == static_cast<std::size_t>(runs) ? 0 : 1;
}
