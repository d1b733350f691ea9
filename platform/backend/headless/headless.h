// The headless backend's test interface: a virtual screen of any size, top-level surfaces
// composited in z-order, the keyboard focus among them, input injected by the test, and PNG
// screenshots. Everything is deterministic: nothing depends on real time or on another process.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/screen_choice.h"

namespace tapcel::headless {

// Resets the whole layer state (Layer().Reset()) and installs a fresh headless backend with a
// screen of width x height pixels, showing each device pixel as scale x scale pixels. Everything
// below that takes or gives positions counts the display's pixels.
void Install(int width = 480, int height = 640, int scale = 1);

// Monitors on the virtual display (its coordinates; the display keeps its size): the screen is
// then the one holding the pointer, and surfaces are placed from its origin. None: the whole
// display is the screen.
void SetMonitors(std::vector<backend::Monitor> monitors);
// The pointer's place on the display; a click moves it too.
void MovePointer(int x, int y);

// True when the installed backend is the headless one.
bool Installed();

// Input, queued in order and read by the program's message queue. Keys go to the focused
// surface; nothing is queued when no surface has the focus.
void InjectKey(int virtualKey, bool down, bool repeat = false, std::uint32_t modifiers = 0);
// A Char event for the focused surface (text input as an input method would deliver it).
void InjectChar(char16_t character);
// A key press that types text: KeyDown, Char (when character is not 0), KeyUp.
void InjectTypedKey(int virtualKey, char16_t character, std::uint32_t modifiers = 0);
// A left-button press and release at a screen pixel, on the topmost visible surface there
// (which also takes the focus, as a click would); false when no surface is there.
// The input clock moves on after it by more than a double click's time, so that clicks
// injected one after another stay single clicks.
bool InjectClick(int x, int y);
// Two clicks at the same moment: a double click where the window's class takes them.
bool InjectDoubleClick(int x, int y);
bool InjectButton(int x, int y, bool down);
// Input is stamped with a clock that moves only here and after InjectClick.
void AdvanceClock(std::uint32_t ms);
inline constexpr std::uint32_t kUnhurriedClickMs = 1000;

// Notches of the wheel at a screen pixel (positive: away from the user, up), each a press and
// release of button 4 or 5 as X gives them; false when no surface is there.
bool InjectWheel(int x, int y, int notches);
// The focus leaves the program: FocusOut to the focused surface; no surface keeps the focus.
void InjectFocusToOtherProgram();
// The focus comes back to a surface of the program: FocusIn.
void InjectFocusIn(backend::SurfaceId surface);
// The window manager's close button.
void InjectCloseRequest(backend::SurfaceId surface);

// Called when the program waits for input without limit and none is queued; it may inject
// input or post messages, and returns true when it did something. When it returns false (or
// none is set) the wait fails loudly: the process prints what it was waiting for and aborts,
// so a stuck test never hangs. After a callback that injected nothing, the wait returns
// without input, so that the program looks at its queue again.
void SetIdleCallback(std::function<bool()> callback);
// Number of times a blocking wait found no input and called the idle callback.
int IdleCalls();

// Windows of other programs, for one-instance searches; one with an instance key belongs to
// the process that holds that claim.
backend::ForeignId AddForeignWindow(const std::u16string& className, const std::u16string& title,
                                    const std::string& instanceKey = {});
bool WasRaised(backend::ForeignId window);
// Another instance that held the claim of key has ended.
void ReleaseInstanceClaim(const std::string& key);

// Inspection. Positions are the display's.
std::uint32_t ScreenPixel(int x, int y);  // 0x00RRGGBB; the desktop is 0x00000000
backend::SurfaceId FocusedSurface();
std::vector<backend::SurfaceId> SurfacesBottomToTop();  // visible and hidden alike
bool SurfaceVisible(backend::SurfaceId surface);
backend::Rect SurfaceRect(backend::SurfaceId surface);
std::u16string SurfaceTitle(backend::SurfaceId surface);
// The last presented pixels of a surface; null for an unknown surface.
const Surface* SurfacePixels(backend::SurfaceId surface);
bool TextInputEnabled(backend::SurfaceId surface);
int PresentCount(backend::SurfaceId surface);

// PNG files (8-bit RGB) through libpng; false when the file cannot be written.
bool SaveScreenPng(const std::string& path);
bool SaveSurfacePng(backend::SurfaceId surface, const std::string& path);
bool SavePng(const Surface& pixels, const std::string& path);

}  // namespace tapcel::headless
