// The one seam between the layer and where pixels and input come from. A backend knows
// top-level surfaces only: the layer composes child windows, controls and the soft-key bar into
// a top-level window's Surface itself and hands the finished pixels to Present.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
  SurfaceId owner = 0;  // a dialog or message box stays above (transient for) its owner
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
  Rect area;  // Expose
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

  // Waits up to timeoutMs (-1: without limit) for input; false when none came.
  virtual bool WaitInput(InputEvent& event, int timeoutMs) = 0;

  // The size of the monitor that holds the pointer (the whole display when it has none).
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;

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
};

// The backend that the layer uses: the one installed, else x11 when a display is reachable,
// else headless. Lives in the layer's state.
Backend& CurrentBackend();
// Installs a backend explicitly (tests install a headless one with a chosen screen size).
void InstallBackend(std::unique_ptr<Backend> backend);

}  // namespace tapcel::backend
