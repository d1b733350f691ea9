// Measures the time from a program's call of GetOpenFileNameW to the dialog's first whole frame,
// as the X server shows it. The program (dialog_program.cpp) prints the size of the dialog's
// client area and the steady clock at the call; the watcher then looks for the dialog's window
// by its title, and polls the frame's points (dialog_frame.h) where the window lies until every
// one shows its colour, ends the program and waits until its windows are gone. The look-up
// costs the dialog's rows a round trip or two per poll that the baseline's do not pay.
//   dialog_watch RUNS WARMUP -- PROGRAM [ARGS...]
// Prints one line per measured run: the time in microseconds.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/opendlg/dialog_frame.h"

extern char** environ;

namespace {

using opendlg_bench::FramePoint;

// The screen between starts, a colour no frame has (the start-up watcher's too).
constexpr std::uint32_t kEmptyScreen = 0x102030;

struct Screen {
  xcb_connection_t* connection;
  xcb_window_t root;
  xcb_atom_t name;        // _NET_WM_NAME
  xcb_atom_t utf8;        // UTF8_STRING
  xcb_atom_t clientList;  // _NET_CLIENT_LIST, where a window manager lists the windows it frames
  int width;
  int height;
};

struct Announce {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  long long callNs = 0;
};

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);  // the clock the program read at its call
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::vector<std::uint32_t> ColoursAt(const Screen& screen, const Announce& a,
                                     const std::vector<FramePoint>& frame) {
  std::vector<xcb_get_image_cookie_t> cookies;
  for (const FramePoint& point : frame) {
    cookies.push_back(xcb_get_image(screen.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen.root,
                                    static_cast<std::int16_t>(a.x + point.dx),
                                    static_cast<std::int16_t>(a.y + point.dy), 1, 1, ~0u));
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

int MatchingPoints(const Screen& screen, const Announce& a, const std::vector<FramePoint>& frame,
                   bool report) {
  std::vector<std::uint32_t> colours = ColoursAt(screen, a, frame);
  int matching = 0;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    if (colours[i] == frame[i].colour) {
      ++matching;
    } else if (report) {
      std::fprintf(stderr, "  at %d,%d of the client area: %06X, not %06X\n", frame[i].dx,
                   frame[i].dy, colours[i], frame[i].colour);
    }
  }
  return matching;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
  xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// The top-level windows: the root's children, and the windows a window manager frames.
std::vector<xcb_window_t> TopLevels(const Screen& screen) {
  auto tree = xcb_query_tree(screen.connection, screen.root);
  auto list = xcb_get_property(screen.connection, 0, screen.root, screen.clientList,
                               XCB_ATOM_WINDOW, 0, 4096);
  std::vector<xcb_window_t> windows;
  if (auto* reply = xcb_query_tree_reply(screen.connection, tree, nullptr)) {
    xcb_window_t* children = xcb_query_tree_children(reply);
    windows.assign(children, children + xcb_query_tree_children_length(reply));
    std::free(reply);
  }
  if (auto* reply = xcb_get_property_reply(screen.connection, list, nullptr)) {
    auto* clients = static_cast<xcb_window_t*>(xcb_get_property_value(reply));
    windows.insert(windows.end(), clients,
                   clients + xcb_get_property_value_length(reply) / sizeof(xcb_window_t));
    std::free(reply);
  }
  return windows;
}

// The window titled as the dialog, or 0 while there is none.
xcb_window_t FindDialog(const Screen& screen) {
  std::vector<xcb_window_t> windows = TopLevels(screen);
  std::vector<xcb_get_property_cookie_t> cookies;
  for (xcb_window_t w : windows) {
    cookies.push_back(xcb_get_property(screen.connection, 0, w, screen.name, screen.utf8, 0, 64));
  }
  xcb_window_t found = 0;
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    auto* reply = xcb_get_property_reply(screen.connection, cookies[i], nullptr);
    if (reply != nullptr && found == 0 &&
        std::string(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply))) ==
            opendlg_bench::kTitleUtf8) {
      found = windows[i];
    }
    std::free(reply);
  }
  return found;
}

// Where the window's client area lies on the screen now.
bool PlaceOf(const Screen& screen, xcb_window_t window, Announce& a) {
  auto* reply = xcb_translate_coordinates_reply(
      screen.connection, xcb_translate_coordinates(screen.connection, window, screen.root, 0, 0),
      nullptr);
  if (reply == nullptr) {
    return false;
  }
  a.x = reply->dst_x;
  a.y = reply->dst_y;
  std::free(reply);
  return true;
}

// The frame's points that lie on the screen: a window manager may push a screen-sized dialog
// partly off it, below its title bar.
std::vector<FramePoint> OnScreen(const Screen& screen, const Announce& a,
                                 const std::vector<FramePoint>& frame) {
  std::vector<FramePoint> shown;
  for (const FramePoint& p : frame) {
    if (a.x + p.dx >= 0 && a.y + p.dy >= 0 && a.x + p.dx < screen.width &&
        a.y + p.dy < screen.height) {
      shown.push_back(p);
    }
  }
  return shown;
}

// The program's one line, read within ten seconds.
bool ReadAnnounce(int fd, Announce& a) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (line.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (std::chrono::steady_clock::now() > deadline || poll(&p, 1, 100) < 0) {
      return false;
    }
    char buffer[256];
    ssize_t n = (p.revents & (POLLIN | POLLHUP)) != 0 ? read(fd, buffer, sizeof buffer) : 0;
    if (n < 0 || ((p.revents & POLLHUP) != 0 && n == 0)) {
      return false;
    }
    line.append(buffer, static_cast<std::size_t>(n));
  }
  return std::sscanf(line.c_str(), "%d %d %d %d %lld", &a.x, &a.y, &a.width, &a.height,
                     &a.callNs) == 5 &&
         a.width > 0 && a.height > 0;
}

pid_t Spawn(char** program, int* readEnd) {
  int fds[2];
  if (pipe(fds) != 0) {
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = -1;
  if (posix_spawn(&pid, program[0], &actions, nullptr, program, environ) != 0) {
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  *readEnd = fds[0];
  return pid;
}

void End(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
}

// One run in microseconds, -1 when the whole frame was not shown within ten seconds. A warm-up
// run lives on a while after its frame, so that the program writes its caches as it waits.
long MeasureOnce(const Screen& screen, char** program, bool warmup) {
  int fd = -1;
  pid_t pid = Spawn(program, &fd);
  if (pid < 0) {
    return -1;
  }
  Announce a;
  long elapsed = -1;
  if (ReadAnnounce(fd, a)) {
    const std::vector<FramePoint> whole = opendlg_bench::DialogFrame(a.width, a.height);
    std::vector<FramePoint> frame = whole;
    xcb_window_t dialog = 0;
    while (NowNs() - a.callNs < 10'000'000'000LL) {
      if (dialog == 0) {
        dialog = FindDialog(screen);
      }
      if (dialog != 0 && PlaceOf(screen, dialog, a)) {
        frame = OnScreen(screen, a, whole);
      }
      if (dialog != 0 && !frame.empty() &&
          MatchingPoints(screen, a, frame, false) == static_cast<int>(frame.size())) {
        elapsed = static_cast<long>((NowNs() - a.callNs) / 1000);
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (elapsed < 0 && dialog == 0) {
      std::fprintf(stderr, "  no window is titled %s\n", opendlg_bench::kTitleUtf8);
    } else if (elapsed < 0) {
      MatchingPoints(screen, a, frame, true);
    }
    if (warmup) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    End(pid);
    // The frame's points show the empty screen again once the windows are gone.
    for (int i = 0; i < 500 && MatchingPoints(screen, a, frame, false) > 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  } else {
    std::fprintf(stderr, "  the program announced no dialog\n");
    End(pid);
  }
  close(fd);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return elapsed;
}

bool OpenScreen(Screen& screen) {
  screen.connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(screen.connection)) {
    return false;
  }
  const xcb_setup_t* setup = xcb_get_setup(screen.connection);
  const xcb_screen_t* first = xcb_setup_roots_iterator(setup).data;
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || first->root_depth != 24) {
    std::fprintf(stderr, "dialog_watch reads 24-bit little-endian screens only\n");
    return false;
  }
  screen.root = first->root;
  screen.width = first->width_in_pixels;
  screen.height = first->height_in_pixels;
  screen.name = Atom(screen.connection, "_NET_WM_NAME");
  screen.utf8 = Atom(screen.connection, "UTF8_STRING");
  screen.clientList = Atom(screen.connection, "_NET_CLIENT_LIST");
  std::uint32_t background = kEmptyScreen;
  xcb_change_window_attributes(screen.connection, screen.root, XCB_CW_BACK_PIXEL, &background);
  xcb_clear_area(screen.connection, 0, screen.root, 0, 0, 0, 0);
  xcb_flush(screen.connection);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
    std::fprintf(stderr, "usage: dialog_watch RUNS WARMUP -- PROGRAM [ARGS...]\n");
    return 2;
  }
  int runs = std::atoi(argv[1]);
  int warmup = std::atoi(argv[2]);
  Screen screen{};
  if (runs <= 0 || warmup < 0 || !OpenScreen(screen)) {
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  for (int i = 0; i < warmup + runs; ++i) {
    long t = MeasureOnce(screen, argv + 4, i < warmup);
    if (t < 0) {
      std::fprintf(stderr, "run %d of %s: no whole frame\n", i, argv[4]);
      return 1;
    }
    if (i >= warmup) {
      std::printf("%ld\n", t);
    }
  }
  xcb_disconnect(screen.connection);
  return 0;
}
