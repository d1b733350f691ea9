/*
 * Drives a backend and checks it from outside through a second X connection, with a child process
 * as a further client where a test starts one. Events enter through WaitFor, which logs each one
 * and answers an exposure from the pixels that Present stored. The polling helpers alternate a
 * question on the observer connection with a short Drain, so the backend keeps handling events
 * while a test waits. SetUp must have opened both connections before the helpers that use them
 * run.
 */
#include "platform/backend/x11/tests/x11_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/backend/factories.h"

namespace tapcel::backend::x11 {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero, because poll takes a negative timeout as no limit. Part milliseconds are
// dropped: 1.9 ms left gives 1.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

Peer::Peer(const std::vector<std::string>& arguments) {
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) {
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    // The child must not keep the write end of its own input, or it would never see end of file
    // when the parent closes that pipe.
    close(in[1]);
    close(out[0]);
    std::vector<char*> argv;
    std::string program = TAPCEL_X11_TEST_PEER;
    argv.push_back(program.data());
    // execv wants writable char pointers, so argv points into these copies, which must stay
    // unchanged until the call.
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached when execv fails. _exit skips the exit handlers and stream buffers inherited from
    // the test process.
    _exit(127);
  }
  close(in[0]);
  // With the parent's copy of the write end closed, read can return 0 once the peer exits.
  close(out[1]);
  toPeer_ = in[1];
  fromPeer_ = out[0];
}

Peer::~Peer() {
  if (toPeer_ >= 0) {
    close(toPeer_);
  }
  if (pid_ > 0) {
    int status = 0;
    // It ends when its input closes; a peer that hangs is ended after a second.
    for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (i == 99) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
    }
  }
  if (fromPeer_ >= 0) {
    close(fromPeer_);
  }
}

// One read may bring part of a line or several lines. If the lines "a" and "b" arrive together,
// the first call returns "a" and the next takes "b" from buffered_ without polling. An unfinished
// line stays there for a later call. End of file and a read error also give an empty string.
std::string Peer::ReadLine(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (buffered_.find('\n') == std::string::npos) {
    pollfd p{fromPeer_, POLLIN, 0};
    if (poll(&p, 1, MillisecondsLeft(deadline)) <= 0) {
      return "";
    }
    char chunk[256];
    ssize_t n = read(fromPeer_, chunk, sizeof chunk);
    if (n <= 0) {
      return "";
    }
    buffered_.append(chunk, static_cast<std::size_t>(n));
  }
  std::size_t end = buffered_.find('\n');
  std::string line = buffered_.substr(0, end);
  buffered_.erase(0, end + 1);
  return line;
}

void X11BackendTest::SetUp() {
  const char* value = std::getenv(GetParam());
  if (value == nullptr || *value == '\0') {
    GTEST_SKIP() << GetParam() << " is not set: scripts/test starts the X displays";
  }
  display_ = value;
  // The factory takes no display name, so the variable is set before it runs. A Peer started later
  // inherits it.
  setenv("DISPLAY", value, 1);
  backend_ = CreateX11Backend();
  observer_ = XOpenDisplay(value);
  ASSERT_NE(backend_, nullptr) << "no X server on " << display_;
  ASSERT_NE(observer_, nullptr);
}

// Also runs after a skipped SetUp, when both pointers are still null.
void X11BackendTest::TearDown() {
  backend_.reset();
  if (observer_ != nullptr) {
    XCloseDisplay(observer_);
  }
}

bool X11BackendTest::withWindowManager() const {
  return std::string(GetParam()) == "TAPCEL_DISPLAY_WM";
}

bool X11BackendTest::WaitFor(const std::function<bool(const InputEvent&)>& wanted, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  InputEvent event;
  while (backend_->WaitInput(event, MillisecondsLeft(deadline))) {
    events_.push_back(event);
    // The count check keeps operator[] from adding an empty surface for one that never went
    // through Present. This comes before the predicate, so an Expose that the test itself waits
    // for is answered too.
    if (event.kind == InputKind::Expose && presented_.count(event.surface) != 0) {
      backend_->Present(event.surface, presented_[event.surface], event.area);
    }
    if (wanted(event)) {
      return true;
    }
  }
  return false;
}

bool X11BackendTest::WaitFor(InputKind kind, SurfaceId surface, int timeoutMs) {
  return WaitFor([&](const InputEvent& e) { return e.kind == kind && e.surface == surface; },
                 timeoutMs);
}

void X11BackendTest::Present(SurfaceId surface, const Surface& pixels, const Rect& changed) {
  presented_[surface] = pixels;
  backend_->Present(surface, pixels, changed);
}

// The predicate refuses each event, so the loop ends when WaitInput reports none in the time left.
void X11BackendTest::Drain(int timeoutMs) {
  WaitFor([](const InputEvent&) { return false; }, timeoutMs);
}

SurfaceId X11BackendTest::OpenFocused(int x, int y, int width, int height, std::uint32_t fill,
                                      const std::u16string& title) {
  SurfaceDesc desc;
  desc.title = title;
  desc.className = u"TapcelTest";
  desc.x = x;
  desc.y = y;
  desc.width = width;
  desc.height = height;
  SurfaceId surface = backend_->CreateSurface(desc);
  backend_->ShowSurface(surface, true);
  Present(surface, Surface::OfDevice(width, height, backend_->PixelScale(), fill),
          {0, 0, width, height});
  backend_->FocusSurface(surface);
  EXPECT_TRUE(WaitFor(InputKind::FocusIn, surface)) << "no FocusIn after showing";
  return surface;
}

bool X11BackendTest::RootPosition(ForeignId window, int& x, int& y) {
  Window child = None;
  return XTranslateCoordinates(observer_, static_cast<Window>(window), DefaultRootWindow(observer_),
                               0, 0, &x, &y, &child) != 0;
}

bool X11BackendTest::PixelAt(ForeignId window, int x, int y, std::uint32_t& pixel) {
  XImage* image = XGetImage(observer_, static_cast<Window>(window), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) {
    return false;
  }
  // Keeps the low 24 bits: 0xFF336699 reads as 0x336699, so a colour compared with it needs a zero
  // top byte.
  pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return true;
}

Window X11BackendTest::FocusWindow() {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(observer_, &focus, &revert);
  return focus;
}

bool X11BackendTest::WaitForPixel(ForeignId window, int x, int y, std::uint32_t colour) {
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  std::uint32_t pixel = 0;
  while (Clock::now() < deadline) {
    if (PixelAt(window, x, y, pixel) && pixel == colour) {
      return true;
    }
    Drain(20);
  }
  ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << pixel << ", not "
                << colour;
  return false;
}

bool X11BackendTest::WaitForFocus(Window window) {
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  while (Clock::now() < deadline) {
    if (FocusWindow() == window) {
      Drain(100);
      if (FocusWindow() == window) {
        return true;
      }
    }
    Drain(20);
  }
  ADD_FAILURE() << "the focus is on " << std::hex << FocusWindow() << ", not " << window;
  return false;
}

bool X11BackendTest::WaitForPosition(ForeignId window, int x, int y) {
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  int atX = 0;
  int atY = 0;
  while (Clock::now() < deadline) {
    if (RootPosition(window, atX, atY) && atX == x && atY == y) {
      return true;
    }
    Drain(20);
  }
  ADD_FAILURE() << "window at (" << atX << ", " << atY << "), not (" << x << ", " << y << ")";
  return false;
}

int X11BackendTest::Run(const std::string& command) {
  std::string full = "DISPLAY=" + display_ + " LANG=C.UTF-8 LC_ALL=C.UTF-8 " + command;
  // The result is a wait status, not the plain exit code: on Linux, exit code 1 comes back as 256.
  return std::system(full.c_str());
}

void X11BackendTest::RunInBackground(const std::string& command) {
  Run(command + " >/dev/null 2>&1 &");
}

}  // namespace tapcel::backend::x11
