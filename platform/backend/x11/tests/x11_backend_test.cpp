// The X11 backend on a real server, with and without a window manager: what only a server
// shows (placement, pixels, focus, real key events, the input method, other processes).
#include "platform/backend/x11/tests/x11_fixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>

#include "platform/backend/factories.h"
#include "platform/backend/x11/utf.h"
// After Xlib.
#include <X11/extensions/Xrandr.h>

// Every wait for the server goes through poll (xcb's, linked in from its archive, and the
// backend's own); the test executables are linked with poll routed through here. xcb waits for
// writing (and reading) before each write; a round trip is the first wait for reading alone
// after one: the waits that follow it without a write are for events coming in between.
// The observer's connection is not counted.
namespace {
int countedFd = -1;
bool wroteSinceWait = false;
int roundTrips = 0;
}  // namespace
extern "C" int __real_poll(pollfd* fds, nfds_t count, int timeoutMs);
extern "C" int __wrap_poll(pollfd* fds, nfds_t count, int timeoutMs) {
  if (count == 1 && fds[0].fd != countedFd) {
    if ((fds[0].events & POLLOUT) != 0) {
      wroteSinceWait = true;
    } else if (wroteSinceWait) {
      wroteSinceWait = false;
      ++roundTrips;
    }
  }
  return __real_poll(fds, count, timeoutMs);
}

namespace tapcel::backend::x11 {
namespace {

// The round trips made since the last call.
int TakeRoundTrips() {
  return std::exchange(roundTrips, 0);
}

constexpr std::uint32_t kFill = 0x00C0FFEE & 0xFFFFFF;
constexpr std::uint32_t kMark = 0x00FF3300;

std::string Utf8Property(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                     AnyPropertyType, &type, &format, &count, &after, &data);
  std::string value = data ? std::string(reinterpret_cast<char*>(data), count) : "";
  if (data) {
    XFree(data);
  }
  return value;
}

TEST_P(X11BackendTest, OpensWhereAskedWithItsPixelsAndNames) {
  SurfaceId surface = OpenFocused(372, 196, 280, 375, kFill, u"Tapcel[es] 前のページ");
  // A changed rectangle inside a finished surface: only it is sent again.
  Surface pixels(280, 375, kFill);
  for (int y = 10; y < 20; ++y) {
    for (int x = 30; x < 50; ++x) {
      pixels.At(x, y) = kMark;
    }
  }
  Present(surface, pixels, {30, 10, 20, 10});
  ForeignId window = backend_->ForeignIdOf(surface);

  EXPECT_TRUE(WaitForPosition(window, 372, 196));
  XWindowAttributes attributes{};
  XGetWindowAttributes(observer_, static_cast<Window>(window), &attributes);
  EXPECT_EQ(attributes.width, 280);
  EXPECT_EQ(attributes.height, 375);
  EXPECT_TRUE(WaitForPixel(window, 0, 0, kFill));
  EXPECT_TRUE(WaitForPixel(window, 279, 374, kFill));
  EXPECT_TRUE(WaitForPixel(window, 30, 10, kMark));
  EXPECT_TRUE(WaitForPixel(window, 49, 19, kMark));
  EXPECT_TRUE(WaitForPixel(window, 50, 20, kFill));

  auto w = static_cast<Window>(window);
  EXPECT_EQ(Utf8Property(observer_, w, "_NET_WM_NAME"), "Tapcel[es] 前のページ");
  EXPECT_EQ(Utf8Property(observer_, w, "WM_NAME"), "Tapcel[es] 前のページ");
  // WM_CLASS names the program twice, for the desktop; the layer's class has its own property.
  std::string program = std::filesystem::read_symlink("/proc/self/exe").filename().string();
  EXPECT_EQ(Utf8Property(observer_, w, "WM_CLASS"), program + '\0' + program + '\0');
  EXPECT_EQ(Utf8Property(observer_, w, "_TAPCEL_WINDOW_CLASS"), "TapcelTest");
  std::u16string className = u"TapcelTest";
  std::u16string title = u"Tapcel[es] 前のページ";
  EXPECT_EQ(backend_->FindForeignWindow(&className, &title), window);

  // Moving keeps the surface's own top-left where asked, frame or not.
  backend_->MoveSurface(surface, 100, 132, 280, 375);
  EXPECT_TRUE(WaitForPosition(window, 100, 132));
}

// A whole frame goes to the server in bands of rows: every row lands where it belongs, the last
// one included.
TEST_P(X11BackendTest, AWholeFrameShowsEveryRowInPlace) {
  SurfaceId surface = OpenFocused(40, 60, 280, 375, kFill);
  Surface pixels(280, 375);
  for (int y = 0; y < 375; ++y) {
    for (int x = 0; x < 280; ++x) {
      pixels.At(x, y) = static_cast<std::uint32_t>(y << 8 | (x & 0xFF));
    }
  }
  Present(surface, pixels, {0, 0, 280, 375});
  ForeignId window = backend_->ForeignIdOf(surface);
  for (int y : {0, 28, 29, 30, 57, 58, 200, 373, 374}) {
    EXPECT_TRUE(WaitForPixel(window, 3, y, static_cast<std::uint32_t>(y << 8 | 3))) << "row " << y;
    EXPECT_TRUE(WaitForPixel(window, 279, y, static_cast<std::uint32_t>(y << 8 | 23)))
        << "row " << y;
  }
}

TEST_P(X11BackendTest, ReportsLosingTheFocusOnlyToOtherPrograms) {
  SurfaceId first = OpenFocused(100, 100, 200, 200, kFill);
  // Hiding the focused window loses the focus.
  backend_->ShowSurface(first, false);
  EXPECT_TRUE(WaitFor(InputKind::FocusOut, first));
  backend_->ShowSurface(first, true);
  backend_->FocusSurface(first);
  ASSERT_TRUE(WaitFor(InputKind::FocusIn, first));

  // The focus moving between the program's own windows is no loss.
  events_.clear();
  SurfaceId second = OpenFocused(400, 100, 200, 200, kMark);
  EXPECT_TRUE(WaitForFocus(static_cast<Window>(backend_->ForeignIdOf(second))));
  backend_->FocusSurface(first);
  ASSERT_TRUE(WaitFor(InputKind::FocusIn, first));
  for (const InputEvent& e : events_) {
    EXPECT_NE(e.kind, InputKind::FocusOut) << "focus moved between our own windows";
  }

  // Another client's window taking the focus, the way a user or a window manager gives it (a
  // window manager may already give it to the new window when it appears).
  events_.clear();
  Peer peer({"window", "OtherApp", "other"});
  std::string id = peer.ReadLine();
  ASSERT_FALSE(id.empty());
  Run(std::string("xdotool ") + (withWindowManager() ? "windowactivate " : "windowfocus ") + id);
  auto lostFocus = [&](const InputEvent& e) {
    return e.kind == InputKind::FocusOut && e.surface == first;
  };
  EXPECT_TRUE(std::any_of(events_.begin(), events_.end(), lostFocus) || WaitFor(lostFocus));
  EXPECT_TRUE(WaitForFocus(static_cast<Window>(std::stoull(id))));
}

// Binds characters to spare key codes for the length of a test. Without it xdotool binds a
// spare code only for the moment it types a character, and a client that reads the key a little
// later finds the code unbound again.
class SpareKeys {
 public:
  SpareKeys(Display* display, std::initializer_list<KeySym> keysyms) : display_(display) {
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    int perCode = 0;
    KeySym* map =
        XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perCode);
    auto keysym = keysyms.begin();
    for (int code = last; code >= first && keysym != keysyms.end(); --code) {
      const KeySym* row = map + (code - first) * perCode;
      if (std::all_of(row, row + perCode, [](KeySym k) { return k == NoSymbol; })) {
        KeySym bound[2] = {*keysym, *keysym};
        XChangeKeyboardMapping(display, code, 2, bound, 1);
        codes_.push_back(code);
        ++keysym;
      }
    }
    XFree(map);
    XSync(display, False);
  }
  ~SpareKeys() {
    KeySym none[2] = {NoSymbol, NoSymbol};
    for (int code : codes_) {
      XChangeKeyboardMapping(display_, code, 2, none, 1);
    }
    XSync(display_, False);
  }

 private:
  Display* display_;
  std::vector<int> codes_;
};

struct KeyCase {
  const char* xdotoolKey;
  int virtualKey;
};

TEST_P(X11BackendTest, RealKeyPressesAndReleasesGiveTheDeviceCodes) {
  SpareKeys kana(observer_, {XK_Hiragana_Katakana, XK_Kana_Lock});
  SurfaceId surface = OpenFocused(100, 100, 200, 200, kFill);
  const KeyCase cases[] = {
      {"1", 0x31},         {"9", 0x39},           {"0", 0x30},         {"a", 'A'},
      {"t", 'T'},          {"Left", 0x25},        {"Up", 0x26},        {"Right", 0x27},
      {"Down", 0x28},      {"Return", 0x0D},      {"Escape", 0x1B},    {"Tab", 0x09},
      {"BackSpace", 0x08}, {"Delete", 0x2E},      {"Home", 0x24},      {"End", 0x23},
      {"Prior", 0x21},     {"Next", 0x22},        {"space", 0x20},     {"F1", 0x70},
      {"F2", 0x71},        {"F12", 0x7B},         {"KP_Enter", 0x0D},  {"KP_Multiply", 0x6A},
      {"KP_Add", 0x6B},    {"KP_Subtract", 0x6D}, {"KP_Divide", 0x6F}, {"Hiragana_Katakana", 0x15},
      {"Kana_Lock", 0x15},
  };
  std::string command = "xdotool key --delay 5";
  for (const KeyCase& c : cases) {
    command += std::string(" ") + c.xdotoolKey;
  }
  RunInBackground(command);
  std::vector<std::pair<InputKind, int>> seen;
  WaitFor(
      [&](const InputEvent& e) {
        if (e.kind == InputKind::KeyDown || e.kind == InputKind::KeyUp) {
          EXPECT_EQ(e.surface, surface);
          EXPECT_FALSE(e.repeat);
          seen.emplace_back(e.kind, e.virtualKey);
        }
        return seen.size() == 2 * std::size(cases);
      },
      5000);
  ASSERT_EQ(seen.size(), 2 * std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].xdotoolKey);
    EXPECT_EQ(seen[2 * i], std::make_pair(InputKind::KeyDown, cases[i].virtualKey));
    EXPECT_EQ(seen[2 * i + 1], std::make_pair(InputKind::KeyUp, cases[i].virtualKey));
  }

  // Modifiers: their own codes, and carried by the keys pressed with them.
  events_.clear();
  RunInBackground("xdotool key shift+b ctrl+c");
  bool shiftB = false;
  bool ctrlC = false;
  WaitFor(
      [&](const InputEvent& e) {
        if (e.kind == InputKind::KeyDown && e.virtualKey == 'B') {
          shiftB = e.modifiers == kShift;
        }
        if (e.kind == InputKind::KeyDown && e.virtualKey == 'C') {
          ctrlC = e.modifiers == kControl;
        }
        return e.kind == InputKind::KeyUp && e.virtualKey == 0x11;
      },
      5000);
  EXPECT_TRUE(shiftB);
  EXPECT_TRUE(ctrlC);
  bool shiftSeen = false;
  for (const InputEvent& e : events_) {
    shiftSeen = shiftSeen || (e.kind == InputKind::KeyDown && e.virtualKey == 0x10);
    EXPECT_NE(e.kind, InputKind::Char) << "text input is off: no characters";
  }
  EXPECT_TRUE(shiftSeen);
}

TEST_P(X11BackendTest, AHeldKeyRepeatsItsPressAndIsReleasedOnce) {
  SurfaceId surface = OpenFocused(100, 100, 200, 200, kFill);
  RunInBackground("xdotool keydown 5 sleep 1 keyup 5");
  int presses = 0;
  int repeats = 0;
  int releases = 0;
  WaitFor([&](const InputEvent& e) {
    if (e.surface == surface && e.virtualKey == 0x35) {
      presses += e.kind == InputKind::KeyDown;
      repeats += e.kind == InputKind::KeyDown && e.repeat;
      releases += e.kind == InputKind::KeyUp;
    }
    return releases > 0;
  });
  EXPECT_EQ(releases, 1);
  EXPECT_GT(repeats, 0);
  EXPECT_EQ(presses, repeats + 1) << "only the first press is not a repeat";
}

TEST_P(X11BackendTest, TypedJapaneseTextArrivesOnlyWithTextInputOn) {
  SpareKeys katakana(observer_, {0x10030C6, 0x10030B9, 0x10030C8});
  SurfaceId surface = OpenFocused(100, 100, 200, 200, kFill);
  backend_->SetTextInput(surface, true);
  RunInBackground("xdotool type --delay 20 'テスト a'");
  std::u16string typed;
  WaitFor(
      [&](const InputEvent& e) {
        if (e.kind == InputKind::Char) {
          typed += e.character;
        }
        return typed.size() >= 5;
      },
      5000);
  EXPECT_EQ(typed, u"テスト a");

  backend_->SetTextInput(surface, false);
  events_.clear();
  RunInBackground("xdotool type --delay 20 'xy'");
  WaitFor([](const InputEvent& e) { return e.kind == InputKind::KeyUp && e.virtualKey == 'Y'; });
  for (const InputEvent& e : events_) {
    EXPECT_NE(e.kind, InputKind::Char);
  }
}

TEST_P(X11BackendTest, FindsRaisesAndFocusesAnotherProcesssWindow) {
  SurfaceId own = OpenFocused(100, 100, 200, 200, kFill);
  Peer peer({"window", "TapcelPeer", "ピアの窓", "hidden"});
  std::string id = peer.ReadLine();
  ASSERT_FALSE(id.empty());
  const ForeignId window = std::stoull(id);

  const std::u16string peerClass = u"TapcelPeer";
  const std::u16string peerTitle = u"ピアの窓";
  const std::u16string otherTitle = u"ピア";
  EXPECT_EQ(backend_->FindForeignWindow(&peerClass, &peerTitle), window);
  EXPECT_EQ(backend_->FindForeignWindow(nullptr, &peerTitle), window);
  EXPECT_EQ(backend_->FindForeignWindow(&peerClass, nullptr), window);
  EXPECT_EQ(backend_->FindForeignWindow(&peerClass, &otherTitle), 0u);
  EXPECT_FALSE(backend_->RaiseForeignWindow(0));

  // Withdrawn until now: raising maps it and gives it the focus.
  EXPECT_TRUE(backend_->RaiseForeignWindow(window));
  EXPECT_TRUE(WaitFor(InputKind::FocusOut, own));
  XWindowAttributes attributes{};
  XGetWindowAttributes(observer_, static_cast<Window>(window), &attributes);
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_TRUE(WaitForFocus(static_cast<Window>(window)));
}

// Windows of a plain Xlib client as the search meets them: withdrawn ones below the root,
// and, as a window manager's frames hold them, one level down.
class ForeignWindows {
 public:
  explicit ForeignWindows(Display* display) : display_(display) {}
  Window Top() {
    return XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
  }
  Window Inside(Window frame) {
    Window window = XCreateSimpleWindow(display_, frame, 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(display_, window);
    return window;
  }
  void SetClass(Window window, const char* instance, const char* className) {
    std::string bytes = std::string(instance) + '\0' + className + '\0';
    XChangeProperty(display_, window, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
  }
  void SetName(Window window, const char* property, Atom type, const std::string& bytes) {
    XChangeProperty(display_, window, XInternAtom(display_, property, False), type, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
  }

 private:
  Display* display_;
};

// Another client's windows are matched by WM_CLASS (instance or class) and by _NET_WM_NAME, else
// WM_NAME (Latin-1 when a STRING); the first in stacking order wins, a window inside a frame
// before the frames above it, and a window with neither class nor name is never one.
TEST_P(X11BackendTest, FindsOtherClientsWindowsByClassAndName) {
  ForeignWindows make(observer_);
  const Atom utf8 = XInternAtom(observer_, "UTF8_STRING", False);
  const Window bare = make.Top();
  const Window frame = make.Top();
  const Window framed = make.Inside(frame);
  make.SetClass(framed, "framed", "TapcelForeign");
  make.SetName(framed, "_NET_WM_NAME", utf8, "枠の中");
  make.SetName(framed, "WM_NAME", XA_STRING, "inside");
  const Window above = make.Top();
  make.SetClass(above, "above", "TapcelForeign");
  make.SetName(above, "WM_NAME", XA_STRING, "Caf\xe9");
  const Window nameless = make.Top();
  make.SetName(nameless, "_NET_WM_NAME", XA_STRING, "TapcelNotUtf8");
  XSync(observer_, False);

  const struct {
    std::optional<std::u16string> className;
    std::optional<std::u16string> title;
    Window expected;
  } cases[] = {
      {u"TapcelForeign", std::nullopt, framed}, {u"framed", std::nullopt, framed},
      {u"above", std::nullopt, above},          {std::nullopt, u"枠の中", framed},
      {std::nullopt, u"inside", None},  // _NET_WM_NAME comes first
      {u"TapcelForeign", u"Café", above},       {u"framed", u"Café", None},
      {std::nullopt, u"TapcelNotUtf8", None},  // _NET_WM_NAME must be UTF8_STRING
      {u"TapcelNowhere", std::nullopt, None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(backend_->FindForeignWindow(c.className ? &*c.className : nullptr,
                                          c.title ? &*c.title : nullptr),
              c.expected)
        << Utf8FromUtf16(c.className.value_or(u"-")) << " "
        << Utf8FromUtf16(c.title.value_or(u"-"));
  }
  EXPECT_NE(backend_->FindForeignWindow(nullptr, nullptr), bare);
}

// The search asks about all the windows of a level at once: it waits for the server as often
// with many windows as with few, and a program that looks for its running instance before its
// first window gets the monitors with it.
TEST_P(X11BackendTest, FindingAForeignWindowWaitsOnceALevel) {
  ForeignWindows make(observer_);
  countedFd = ConnectionNumber(observer_);
  TakeRoundTrips();
  std::unique_ptr<Backend> backend = CreateX11Backend();
  ASSERT_NE(backend, nullptr);
  if (TakeRoundTrips() == 0) {
    GTEST_SKIP() << "Xlib and xcb are linked shared: their waits are not seen";
  }
  const std::u16string nobody = u"TapcelNobody";
  bool first = true;
  for (int windows : {2, 60}) {
    for (int i = 0; i < windows; ++i) {
      const Window frame = make.Top();
      make.SetClass(frame, "frame", "TapcelFrame");
      make.Inside(frame);
    }
    XSync(observer_, False);
    TakeRoundTrips();
    EXPECT_EQ(backend->FindForeignWindow(&nobody, nullptr), 0u);
    if (first) {
      EXPECT_EQ(backend->ScreenWidth(), DisplayWidth(observer_, DefaultScreen(observer_)));
    }
    EXPECT_LE(TakeRoundTrips(), 3)
        << windows << " frames: the root's children (with the atoms the first time), the "
        << "top-level windows, the windows inside; the monitors along";
    first = false;
  }
}

TEST_P(X11BackendTest, OneInstanceClaimPerKeyAcrossProcesses) {
  const std::string key = "/tmp/x11-test/" + std::to_string(getpid()) + "/Tapcel_es";
  EXPECT_TRUE(backend_->ClaimInstance(key));
  EXPECT_TRUE(backend_->ClaimInstance(key)) << "the holder asking again";
  {
    Peer second({"claim", key});
    EXPECT_EQ(second.ReadLine(), "0");
    Peer otherKey({"claim", key + "-other"});
    EXPECT_EQ(otherKey.ReadLine(), "1");
  }
  // The claim ends with the process's connection.
  backend_.reset();
  Peer after({"claim", key});
  EXPECT_EQ(after.ReadLine(), "1");
}

// What a second start raises when the running instance's main window has gone: the shown
// window of the process that holds the claim, and nothing of a process that shows none.
TEST_P(X11BackendTest, RaisesTheShownWindowOfTheClaimHolder) {
  SurfaceId own = OpenFocused(100, 100, 200, 200, kFill);
  const std::string key = "/tmp/x11-test/" + std::to_string(getpid()) + "/holder";
  Peer hidden({"claimed", key + "-hidden", "見えない", "hidden"});
  ASSERT_FALSE(hidden.ReadLine().empty());
  EXPECT_FALSE(backend_->RaiseInstanceWindow(key + "-hidden"));
  EXPECT_FALSE(backend_->RaiseInstanceWindow(key + "-nobody"));

  Peer shown({"claimed", key, "ツール"});
  const std::string id = shown.ReadLine();
  ASSERT_FALSE(id.empty());
  // A window manager shows the peer's window when it gets round to it, which on a loaded
  // machine may be after the peer has said it is there: asked again until then.
  bool raised = backend_->RaiseInstanceWindow(key);
  for (int tries = 0; !raised && tries < 100; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    raised = backend_->RaiseInstanceWindow(key);
  }
  EXPECT_TRUE(raised);
  EXPECT_TRUE(WaitFor(InputKind::FocusOut, own));
  EXPECT_TRUE(WaitForFocus(static_cast<Window>(std::stoull(id))));
}

// A second start's look for the running instance's shown window waits for the server once a
// level too, however many windows other clients have.
TEST_P(X11BackendTest, FindingTheClaimHoldersWindowWaitsOnceALevel) {
  ForeignWindows make(observer_);
  for (int i = 0; i < 60; ++i) {
    make.Inside(make.Top());
  }
  XSync(observer_, False);
  const std::string key = "/tmp/x11-test/" + std::to_string(getpid()) + "/levels";
  Peer hidden({"claimed", key, "見えない", "hidden"});
  ASSERT_FALSE(hidden.ReadLine().empty());
  countedFd = ConnectionNumber(observer_);
  TakeRoundTrips();
  EXPECT_FALSE(backend_->RaiseInstanceWindow(key));
  EXPECT_LE(TakeRoundTrips(), 4) << "the selection's atom, its owner with the root's children, "
                                    "the top-level windows, the windows inside";
}

// A start asks its questions ahead: opening the display sets up no XKB, and the instance
// claim, the screen's size and a shown, painted window wait for the server only for the claim
// (its atom, and the selection under the grab), which brings RandR's answers with it.
TEST_P(X11BackendTest, AStartWaitsForTheServerOnlyForTheClaim) {
  countedFd = ConnectionNumber(observer_);
  TakeRoundTrips();
  std::unique_ptr<Backend> backend = CreateX11Backend();
  ASSERT_NE(backend, nullptr);
  const int opening = TakeRoundTrips();
  if (opening == 0) {
    GTEST_SKIP() << "Xlib and xcb are linked shared: their waits are not seen";
  }
  // xcb waits for the connection's set-up answer without poll when it comes at once.
  EXPECT_LE(opening, 4) << "the set-up, BIG-REQUESTS and the resource property: no XKB";
  EXPECT_TRUE(backend->ClaimInstance("/tmp/x11-test/" + std::to_string(getpid()) + "/start"));
  EXPECT_EQ(backend->ScreenWidth(), DisplayWidth(observer_, DefaultScreen(observer_)));
  SurfaceDesc desc;
  desc.className = u"TapcelTest";
  desc.width = 280;
  desc.height = 375;
  SurfaceId surface = backend->CreateSurface(desc);
  backend->SetTitle(surface, u"start");
  backend->ShowSurface(surface, true);
  backend->Present(surface, Surface(280, 375, kFill), {0, 0, 280, 375});
  EXPECT_EQ(TakeRoundTrips(), 2);
}

// The screen is the server's whether the instance claim brought the monitors or the first
// question asked for them.
TEST_P(X11BackendTest, ScreenSizeWithAndWithoutTheClaimFirst) {
  const int width = DisplayWidth(observer_, DefaultScreen(observer_));
  const int height = DisplayHeight(observer_, DefaultScreen(observer_));
  EXPECT_TRUE(backend_->ClaimInstance("/tmp/x11-test/" + std::to_string(getpid()) + "/screen"));
  EXPECT_EQ(backend_->ScreenWidth(), width);
  EXPECT_EQ(backend_->ScreenHeight(), height);
  std::unique_ptr<Backend> unclaimed = CreateX11Backend();
  ASSERT_NE(unclaimed, nullptr);
  EXPECT_EQ(unclaimed->ScreenHeight(), height);
  EXPECT_EQ(unclaimed->ScreenWidth(), width);
}

// Two monitors defined on the server for the time of a test, as a desktop with two screens has
// them: the left half, which takes the server's one output, and a lower one on the right.
class TwoMonitors {
 public:
  explicit TwoMonitors(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root_);
    if (resources == nullptr || resources->noutput < 1) {
      XRRFreeScreenResources(resources);
      return;
    }
    Set("TAPCEL-TEST-LEFT", kLeft, resources->outputs[0]);
    Set("TAPCEL-TEST-RIGHT", kRight, None);
    XRRFreeScreenResources(resources);
    XSync(display_, False);
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display_, root_, True, &count);
    XRRFreeMonitors(monitors);
    defined_ = count == 2;
  }
  ~TwoMonitors() {
    for (Atom name : names_) {
      XRRDeleteMonitor(display_, root_, name);
    }
    XSync(display_, False);
  }
  bool defined() const { return defined_; }

  static constexpr Rect kLeft{0, 0, 512, 768};
  static constexpr Rect kRight{512, 100, 512, 600};

 private:
  void Set(const char* name, const Rect& area, RROutput output) {
    XRRMonitorInfo* monitor = XRRAllocateMonitor(display_, output == None ? 0 : 1);
    monitor->name = XInternAtom(display_, name, False);
    monitor->primary = output != None;
    monitor->x = area.x;
    monitor->y = area.y;
    monitor->width = area.width;
    monitor->height = area.height;
    monitor->mwidth = area.width / 4;
    monitor->mheight = area.height / 4;
    if (output != None) {
      monitor->outputs[0] = output;
    }
    XRRSetMonitor(display_, root_, monitor);
    names_.push_back(monitor->name);
    XRRFreeMonitors(monitor);
  }

  Display* display_;
  Window root_;
  std::vector<Atom> names_;
  bool defined_ = false;
};

// The screen is the monitor under the pointer, origin and all: a surface asked for at (10, 20)
// lies 10, 20 from that monitor's corner, and one owned by it keeps that monitor's origin after
// the pointer has moved to the other.
TEST_P(X11BackendTest, TheScreenIsThePointersMonitorWithItsOrigin) {
  if (DisplayWidth(observer_, DefaultScreen(observer_)) != 1024 ||
      DisplayHeight(observer_, DefaultScreen(observer_)) != 768) {
    GTEST_SKIP() << "the monitors are laid out for a 1024 x 768 display";
  }
  TwoMonitors monitors(observer_);
  if (!monitors.defined()) {
    GTEST_SKIP() << "the server does not take monitors of RandR 1.5";
  }
  XWarpPointer(observer_, None, DefaultRootWindow(observer_), 0, 0, 0, 0, 700, 300);
  XSync(observer_, False);
  backend_ = CreateX11Backend();
  ASSERT_NE(backend_, nullptr);
  EXPECT_EQ(backend_->ScreenWidth(), TwoMonitors::kRight.width);
  EXPECT_EQ(backend_->ScreenHeight(), TwoMonitors::kRight.height);
  SurfaceId surface = OpenFocused(10, 20, 120, 80, kFill);
  ForeignId window = backend_->ForeignIdOf(surface);
  EXPECT_TRUE(WaitForPosition(window, 522, 120));

  XWarpPointer(observer_, None, DefaultRootWindow(observer_), 0, 0, 0, 0, 100, 100);
  XSync(observer_, False);
  Drain(50);  // a wait: the backend asks for the screen again
  EXPECT_EQ(backend_->ScreenWidth(), TwoMonitors::kLeft.width);
  EXPECT_EQ(backend_->ScreenHeight(), TwoMonitors::kLeft.height);
  SurfaceDesc desc;
  desc.className = u"TapcelTest";
  desc.x = 30;
  desc.y = 40;
  desc.width = 60;
  desc.height = 60;
  desc.owner = surface;
  SurfaceId owned = backend_->CreateSurface(desc);
  backend_->ShowSurface(owned, true);
  Present(owned, Surface(60, 60, kMark), {0, 0, 60, 60});
  EXPECT_TRUE(WaitForPosition(backend_->ForeignIdOf(owned), 542, 140));
  backend_->MoveSurface(surface, 0, 0, 120, 80);
  EXPECT_TRUE(WaitForPosition(window, 512, 100));
}

// With TAPCEL_SCALE=2 each device pixel is a 2 x 2 block on the screen: positions and sizes
// given in device pixels double, the screen reads half as large, only the changed device
// pixels' blocks are sent, and a click comes back in device pixels.
TEST_P(X11BackendTest, AtScaleTwoADevicePixelIsATwoByTwoBlockOnTheScreen) {
  setenv("TAPCEL_SCALE", "2", 1);
  backend_ = CreateX11Backend();
  unsetenv("TAPCEL_SCALE");
  ASSERT_NE(backend_, nullptr);
  ASSERT_EQ(backend_->PixelScale(), 2);
  EXPECT_EQ(backend_->ScreenWidth(), DisplayWidth(observer_, DefaultScreen(observer_)) / 2);
  SurfaceId surface = OpenFocused(50, 60, 100, 80, kFill);
  ForeignId window = backend_->ForeignIdOf(surface);
  EXPECT_TRUE(WaitForPosition(window, 100, 120));
  XWindowAttributes attributes{};
  XGetWindowAttributes(observer_, static_cast<Window>(window), &attributes);
  EXPECT_EQ(attributes.width, 200);
  EXPECT_EQ(attributes.height, 160);

  Surface pixels = Surface::OfDevice(100, 80, 2, kFill);
  pixels.At(3, 1) = kMark;  // one pixel of device pixel (1, 0)
  pixels.At(6, 6) = kMark;  // not in the changed rectangle: not sent
  Present(surface, pixels, {1, 0, 1, 1});
  EXPECT_TRUE(WaitForPixel(window, 3, 1, kMark));
  EXPECT_TRUE(WaitForPixel(window, 2, 1, kFill));
  EXPECT_TRUE(WaitForPixel(window, 199, 159, kFill));
  std::uint32_t unsent = 0;
  EXPECT_TRUE(PixelAt(window, 6, 6, unsent));
  EXPECT_EQ(unsent, kFill);

  const std::string id = std::to_string(window);
  Run("xdotool mousemove --window " + id + " 41 21 click 1");
  EXPECT_TRUE(WaitFor([surface](const InputEvent& e) {
    return e.kind == InputKind::ButtonDown && e.surface == surface && e.x == 20 && e.y == 10;
  })) << "pixel (41, 21) is device pixel (20, 10)";
}

INSTANTIATE_TEST_SUITE_P(Display, X11BackendTest, testing::Values(TAPCEL_X11_TEST_DISPLAY),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "TAPCEL_DISPLAY_WM"
                                      ? "WithWindowManager"
                                      : "Bare";
                         });

}  // namespace
}  // namespace tapcel::backend::x11
