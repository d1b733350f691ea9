// The fixture of the tests against a real X server: the backend under test on the display named
// by TAPCEL_DISPLAY_BARE or TAPCEL_DISPLAY_WM (skipped when unset), a second plain Xlib
// connection that observes what the server really shows, and another process when a test needs
// a second client.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
// After gtest: Xlib defines None, Bool and Status as macros.
#include "platform/backend/x11/xlib.h"

namespace tapcel::backend::x11 {

// Another process (x11_test_peer) that lives until the test closes its standard input.
class Peer {
 public:
  explicit Peer(const std::vector<std::string>& arguments);
  ~Peer();
  // The next line of its output, empty after the timeout.
  std::string ReadLine(int timeoutMs = 5000);

 private:
  int pid_ = -1;
  int toPeer_ = -1;
  int fromPeer_ = -1;
  std::string buffered_;
};

class X11BackendTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override;
  void TearDown() override;

  bool withWindowManager() const;
  // Reads input until an event satisfies the predicate; every event read is kept in events_.
  bool WaitFor(const std::function<bool(const InputEvent&)>& wanted, int timeoutMs = 5000);
  bool WaitFor(InputKind kind, SurfaceId surface, int timeoutMs = 5000);
  // Reads whatever arrives within the time.
  void Drain(int timeoutMs);

  // A surface of the size given, filled with one colour, shown, focused and its FocusIn seen.
  // Presents as the layer does: the pixels are kept, and an exposed part is presented again
  // from them while the fixture waits for events.
  void Present(SurfaceId surface, const Surface& pixels, const Rect& changed);
  SurfaceId OpenFocused(int x, int y, int width, int height, std::uint32_t fill,
                        const std::u16string& title = u"test");

  // What the observer sees: the window's top-left on the root, one pixel, the focus window.
  bool RootPosition(ForeignId window, int& x, int& y);
  bool PixelAt(ForeignId window, int x, int y, std::uint32_t& pixel);
  Window FocusWindow();
  // Polls until the observed pixel has the colour (the server paints asynchronously).
  bool WaitForPixel(ForeignId window, int x, int y, std::uint32_t colour);
  // Polls until the observed focus is on the window and stays there a moment: a window manager
  // may pass the focus among the program's windows while it takes a new one in.
  bool WaitForFocus(Window window);
  // Polls until the window's top-left is there (a window manager places it after mapping).
  bool WaitForPosition(ForeignId window, int x, int y);

  // Runs a shell command (xdotool) on the display under test.
  int Run(const std::string& command);
  // Runs it without waiting, so that the backend reads the events while they come (xdotool
  // binds a spare key code to a character only for the moment it types it).
  void RunInBackground(const std::string& command);

  std::string display_;
  std::unique_ptr<Backend> backend_;
  Display* observer_ = nullptr;
  std::vector<InputEvent> events_;
  std::map<SurfaceId, Surface> presented_;
};

}  // namespace tapcel::backend::x11
