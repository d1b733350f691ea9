// The one seam between the layer and where pixels and input come from. A backend knows
// top-level surfaces only: the layer composes child windows, controls and the soft-key bar into
// a top-level window's Surface itself and hands the finished pixels to Present.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/surface.h"

namespace tapcel::backend {

using SurfaceId = std::uint32_t;  // 0 names no surface
using ForeignId = std::uint64_t;  // a top-level window of any client; 0 names none

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Positions are the screen's: the screen is the monitor that holds the pointer, and (0, 0) its
// top-left corner. A surface keeps the origin of the screen it was made on (an owned surface its
// owner's), so moving it later keeps it on that monitor wherever the pointer has gone.
struct SurfaceDesc {
  std::u16string title;
  std::u16string className;
  int x = 0;  // screen position of the surface's top-left pixel
  int y = 0;
  int width = 0;  // the whole surface: the client area and, below it, any soft-key strip
  int height = 0;
  SurfaceId owner = 0;       // a dialog or message box stays above (transient for) its owner
  bool dialog = false;       // shown as a dialog by the window manager, with or without owner
  bool skipTaskbar = false;  // left out of task bars and pagers
};

// One image of a window's icon, as a window manager shows it in task bars and switchers.
struct IconPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // straight alpha, rows top to bottom
};

enum class InputKind {
  KeyDown,       // virtualKey, repeat (auto-repeat press), modifiers
  KeyUp,         // virtualKey, modifiers
  Char,          // character: one UTF-16 unit per event, only while text input is enabled
  ButtonDown,    // x, y in surface pixels; button 1 = left
  ButtonUp,      // x, y; button
  PointerMove,   // x, y
  FocusIn,       // the surface received the keyboard focus
  FocusOut,      // the surface lost the keyboard focus to a window outside the program
  CloseRequest,  // the window manager asks the surface to close
  Expose,        // the backend lost the pixels of a rectangle: Present it again
};

enum Modifier : std::uint32_t { kShift = 1, kControl = 2, kAlt = 4 };

struct InputEvent {
  InputKind kind = InputKind::KeyDown;
  SurfaceId surface = 0;
  int virtualKey = 0;
  bool repeat = false;
  std::uint32_t modifiers = 0;
  char16_t character = 0;
  int x = 0;
  int y = 0;
  int button = 0;
  Rect area;               // Expose
  std::uint32_t time = 0;  // ButtonDown, ButtonUp: milliseconds on the backend's own clock
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual SurfaceId CreateSurface(const SurfaceDesc& desc) = 0;
  virtual void SetTitle(SurfaceId surface, const std::u16string& title) = 0;
  virtual void ShowSurface(SurfaceId surface, bool visible) = 0;
  virtual void MoveSurface(SurfaceId surface, int x, int y, int width, int height) = 0;
  virtual void DestroySurface(SurfaceId surface) = 0;
  // Asks for the keyboard focus; the answer arrives later as FocusIn (or never).
  virtual void FocusSurface(SurfaceId surface) = 0;
  // Shows the changed rectangle of the surface's finished pixels.
  virtual void Present(SurfaceId surface, const Surface& pixels, const Rect& changed) = 0;
  // Text input (an input method, Char events) only while an edit control has the focus.
  virtual void SetTextInput(SurfaceId surface, bool enabled) = 0;
  // The window's icon in the sizes given (none: the window manager's default).
  virtual void SetIcons(SurfaceId surface, const std::vector<IconPixels>& icons) = 0;

  // Waits up to timeoutMs (-1: without limit) for input; false when none came.
  virtual bool WaitInput(InputEvent& event, int timeoutMs) = 0;

  // The size of the monitor that holds the pointer (the whole display when it has none).
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;

  // How many pixels each way the backend shows a device pixel as (1 on an ordinary screen).
  // Every position and size that crosses this interface is in device pixels; only the pixels
  // given to Present are the screen's, in surfaces made at this scale.
  virtual int PixelScale() { return 1; }

  // Top-level windows of every client, the program's own included, by class and title
  // (either may be null to match any).
  virtual ForeignId FindForeignWindow(const std::u16string* className,
                                      const std::u16string* title) = 0;
  // Maps, raises and focuses a window found by FindForeignWindow.
  virtual bool RaiseForeignWindow(ForeignId window) = 0;
  // The window id by which other clients find one of our surfaces.
  virtual ForeignId ForeignIdOf(SurfaceId surface) = 0;

  // One instance per key: true for the first claimant on this display or machine, until it
  // exits; false while another process holds the claim.
  virtual bool ClaimInstance(const std::string& key) = 0;
  // Raises and focuses the topmost shown window of the process that holds the claim of key (a
  // message box it still shows after its main window has gone, say); false when it shows none.
  virtual bool RaiseInstanceWindow(const std::string& /*key*/) { return false; }

  // A startup-notification id for a program about to be started, stamped with the time of the
  // latest key press or click, so that a window manager that prevents focus stealing gives the
  // focus to the window this start makes.
  virtual std::string NewStartupId(const std::string& programName) = 0;
};

// The backend that the layer uses: the one installed, else x11; a program with no display to
// open says so and ends. Lives in the layer's state.
Backend& CurrentBackend();
// The backend in use, or null while the program has not needed one (a program that only
// starts others: no display is opened for it).
Backend* BackendInUse();
// Installs a backend explicitly (tests install a headless one with a chosen screen size).
void InstallBackend(std::unique_ptr<Backend> backend);

}  // namespace tapcel::backend
