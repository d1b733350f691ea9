// Times the settings editor's "OK" with a list of 36 entries: from the F1 press (through XTest)
// to the list durable on disk and the editor gone, beside a bare write, fsync and rename of the
// same bytes in the same folder, the two in turns. Also gives each editor's peak memory.
//   settings_ok_bench RUNS FOLDER
// FOLDER holds TapcelSetting; its tapcel.ini is written anew before each run. Prints one line a
// run: the editor's time and the bare save's time in microseconds, the editor's peak resident
// memory in kB.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string ListText() {
  std::string text;
  for (int i = 1; i <= 36; ++i) {
    text += "[prog]\nname=Entry " + std::to_string(i) + "\npath=/opt/programs/program" +
            std::to_string(i) + "\nparam=--option " + std::to_string(i) + "\n";
  }
  return text;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

long Microseconds(Clock::duration d) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

// The window with the keyboard focus is the editor's, by its title.
bool EditorFocused(Display* display) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus == None || focus == PointerRoot) {
    return false;
  }
  XTextProperty name{};
  bool found = false;
  if (XGetWMName(display, focus, &name) != 0 && name.value != nullptr) {
    found = std::strcmp(reinterpret_cast<const char*>(name.value), "TapcelSetting") == 0;
    XFree(name.value);
  }
  return found;
}

// The bare save: the same bytes to a new file in the folder, flushed, renamed over the list,
// and the folder flushed.
long BareSave(const std::string& folder, const std::string& bytes) {
  const std::string list = folder + "/tapcel.ini";
  const std::string temporary = folder + "/.tapcel.ini.bare";
  const auto start = Clock::now();
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      fsync(fd) != 0 || close(fd) != 0 || rename(temporary.c_str(), list.c_str()) != 0) {
    return -1;
  }
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  fsync(dir);
  close(dir);
  return Microseconds(Clock::now() - start);
}

// One editor run: started, waited for until it has the focus, then F1 and the wait for its
// end. -1 when it never took the focus or did not write the list whole.
long EditorSave(Display* display, const std::string& folder, const std::string& bytes,
                long* peakKb) {
  const std::string list = folder + "/tapcel.ini";
  WriteFile(list, bytes);
  std::string exe = folder + "/TapcelSetting";
  char* argv[] = {exe.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) {
    return -1;
  }
  const auto shown = Clock::now();
  while (!EditorFocused(display) && Clock::now() - shown < std::chrono::seconds(10)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Settled: its first frame and idle work are done before the clock starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const KeyCode f1 = XKeysymToKeycode(display, XK_F1);
  const auto start = Clock::now();
  XTestFakeKeyEvent(display, f1, True, 0);
  XTestFakeKeyEvent(display, f1, False, 0);
  XFlush(display);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const long elapsed = Microseconds(Clock::now() - start);
  *peakKb = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || ReadFile(list) != bytes) {
    return -1;
  }
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: settings_ok_bench RUNS FOLDER\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const std::string folder = argv[2];
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "settings_ok_bench: no display\n");
    return 2;
  }
  const std::string bytes = ListText();
  for (int i = 0; i < runs; ++i) {
    long peakKb = 0;
    const long editor = EditorSave(display, folder, bytes, &peakKb);
    const long bare = BareSave(folder, bytes);
    if (editor < 0 || bare < 0) {
      std::fprintf(stderr,
                   "run %d: the editor did not save the list (%ld) or the bare save failed\n", i,
                   editor);
      return 1;
    }
    std::printf("%ld %ld %ld\n", editor, bare, peakKb);
    std::fflush(stdout);
  }
  XCloseDisplay(display);
  return 0;
}
