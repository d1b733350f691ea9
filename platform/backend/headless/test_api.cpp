// The test interface over the installed headless backend.
#include <cstdio>
#include <cstdlib>

#include "platform/backend/factories.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/pixel_scale.h"
#include "platform/base/layer_state.h"

namespace tapcel::headless {
namespace {

// The layer is asked first because CurrentBackend, finding no backend, would open an X11 one or
// end the process. The cast gives null when the installed backend is of another kind.
HeadlessBackend* Current() {
  if (!Layer().Has(Service::Backend)) {
    return nullptr;
  }
  return dynamic_cast<HeadlessBackend*>(&backend::CurrentBackend());
}

// For calls that make no sense without the headless backend: it ends the test program with a
// message, so callers use the result unchecked.
HeadlessBackend& Require() {
  HeadlessBackend* backend = Current();
  if (backend == nullptr) {
    std::fprintf(stderr, "headless: call tapcel::headless::Install() before using its test API\n");
    std::abort();
  }
  return *backend;
}

// Addresses the event to the surface focused at this moment; a later focus change does not
// redirect it. The time is left to Queue, which stamps it.
backend::InputEvent KeyEvent(backend::InputKind kind, int virtualKey, bool repeat,
                             std::uint32_t modifiers) {
  backend::InputEvent event;
  event.kind = kind;
  event.surface = Require().Focused();
  event.virtualKey = virtualKey;
  event.repeat = repeat;
  event.modifiers = modifiers;
  return event;
}

}  // namespace

void Install(int width, int height, int scale) {
  // The slot that InstallBackend fills is kept in the layer, so the reset has to come before it.
  Layer().Reset();
  backend::InstallBackend(backend::CreateHeadlessBackend(width, height, scale));
}

bool Installed() {
  return Current() != nullptr;
}

// With no surface focused the key is dropped silently, as is the character in InjectChar.
void InjectKey(int virtualKey, bool down, bool repeat, std::uint32_t modifiers) {
  HeadlessBackend& backend = Require();
  if (backend.Focused() == 0) {
    return;
  }
  // A release is never marked as a repeat, whatever the caller passed.
  backend.Queue(KeyEvent(down ? backend::InputKind::KeyDown : backend::InputKind::KeyUp, virtualKey,
                         down && repeat, modifiers));
}

void InjectChar(char16_t character) {
  HeadlessBackend& backend = Require();
  if (backend.Focused() == 0) {
    return;
  }
  backend::InputEvent event;
  event.kind = backend::InputKind::Char;
  event.surface = backend.Focused();
  event.character = character;
  backend.Queue(event);
}

// Queues press, character, release in that order, all with the same time stamp. Character 0 stands
// for a key that types nothing, and then only the press and release are queued.
void InjectTypedKey(int virtualKey, char16_t character, std::uint32_t modifiers) {
  InjectKey(virtualKey, true, false, modifiers);
  if (character != 0) {
    InjectChar(character);
  }
  InjectKey(virtualKey, false, false, modifiers);
}

void SetMonitors(std::vector<backend::Monitor> monitors) {
  Require().SetMonitors(std::move(monitors));
}

void MovePointer(int x, int y) {
  Require().MovePointer(x, y);
}

// Takes a position in the display's pixels. The pointer moves there even when no visible surface
// is hit and the result is false. A release goes to the topmost surface under its own position,
// not to the one that got the press.
bool InjectButton(int x, int y, bool down) {
  HeadlessBackend& backend = Require();
  backend.MovePointer(x, y);
  backend::SurfaceId id = backend.SurfaceAt(x, y);
  if (id == 0) {
    return false;
  }
  const HeadlessBackend::SurfaceRecord* record = backend.Find(id);
  backend::InputEvent event;
  event.kind = down ? backend::InputKind::ButtonDown : backend::InputKind::ButtonUp;
  event.surface = id;
  // The event carries device pixels relative to the surface: at scale 2, a click at x = 107 on a
  // surface at x = 100 is 7 pixels in, which gives device pixel 3.
  event.x = backend::ToDevice(x - record->desc.x, backend.PixelScale());
  event.y = backend::ToDevice(y - record->desc.y, backend.PixelScale());
  event.button = 1;
  backend.Queue(event);
  return true;
}

// Each notch becomes a press and release of button 4 (positive) or 5 (negative), so -3 queues six
// events for button 5. Zero notches over a surface queue nothing and still return true. Unlike
// InjectButton, this leaves the pointer where it was.
bool InjectWheel(int x, int y, int notches) {
  HeadlessBackend& backend = Require();
  backend::SurfaceId id = backend.SurfaceAt(x, y);
  if (id == 0) {
    return false;
  }
  const HeadlessBackend::SurfaceRecord* record = backend.Find(id);
  for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
    for (bool down : {true, false}) {
      backend::InputEvent event;
      event.kind = down ? backend::InputKind::ButtonDown : backend::InputKind::ButtonUp;
      event.surface = id;
      event.x = backend::ToDevice(x - record->desc.x, backend.PixelScale());
      event.y = backend::ToDevice(y - record->desc.y, backend.PixelScale());
      event.button = notches > 0 ? 4 : 5;
      backend.Queue(event);
    }
  }
  return true;
}

// Press and release share one time stamp. The clock moves on afterwards, even after a miss, so
// that the next click is stamped later and is not taken for the second half of a double click.
bool InjectClick(int x, int y) {
  bool clicked = InjectButton(x, y, true) && InjectButton(x, y, false);
  Require().AdvanceClock(kUnhurriedClickMs);
  return clicked;
}

// The clock stands still until all four events are queued, so both clicks have the same time
// stamp. The chain stops at the first miss.
bool InjectDoubleClick(int x, int y) {
  bool clicked = InjectButton(x, y, true) && InjectButton(x, y, false) &&
                 InjectButton(x, y, true) && InjectButton(x, y, false);
  Require().AdvanceClock(kUnhurriedClickMs);
  return clicked;
}

void AdvanceClock(std::uint32_t ms) {
  Require().AdvanceClock(ms);
}

void InjectFocusToOtherProgram() {
  Require().LoseFocusToOtherProgram();
}

void InjectFocusIn(backend::SurfaceId surface) {
  Require().FocusSurface(surface);
}

// The surface is not looked up: the request is queued for whatever id is given, focused or not.
void InjectCloseRequest(backend::SurfaceId surface) {
  backend::InputEvent event;
  event.kind = backend::InputKind::CloseRequest;
  event.surface = surface;
  Require().Queue(event);
}

void SetIdleCallback(std::function<bool()> callback) {
  Require().SetIdleCallback(std::move(callback));
}

int IdleCalls() {
  return Require().IdleCalls();
}

backend::ForeignId AddForeignWindow(const std::u16string& className, const std::u16string& title,
                                    const std::string& instanceKey) {
  return Require().AddForeign(className, title, instanceKey);
}

bool WasRaised(backend::ForeignId window) {
  return Require().WasRaised(window);
}

// A key that nobody holds is ignored.
void ReleaseInstanceClaim(const std::string& key) {
  Require().ReleaseClaim(key);
}

std::uint32_t ScreenPixel(int x, int y) {
  return Require().ScreenPixel(x, y);
}

backend::SurfaceId FocusedSurface() {
  return Require().Focused();
}

std::vector<backend::SurfaceId> SurfacesBottomToTop() {
  return Require().BottomToTop();
}

bool SurfaceVisible(backend::SurfaceId surface) {
  const HeadlessBackend::SurfaceRecord* record = Require().Find(surface);
  return record != nullptr && record->visible;
}

// In the display's pixels, not device pixels: at scale 2 a surface 50 device pixels wide reports
// 100. An unknown surface gives a default Rect.
backend::Rect SurfaceRect(backend::SurfaceId surface) {
  const HeadlessBackend::SurfaceRecord* record = Require().Find(surface);
  if (record == nullptr) {
    return {};
  }
  return {record->desc.x, record->desc.y, record->desc.width, record->desc.height};
}

std::u16string SurfaceTitle(backend::SurfaceId surface) {
  const HeadlessBackend::SurfaceRecord* record = Require().Find(surface);
  return record == nullptr ? std::u16string() : record->desc.title;
}

// The pointer leads into the backend's own record: it shows later presents too, and must not be
// used once the surface is destroyed or another backend is installed. Null for an unknown surface.
const Surface* SurfacePixels(backend::SurfaceId surface) {
  const HeadlessBackend::SurfaceRecord* record = Require().Find(surface);
  return record == nullptr ? nullptr : &record->pixels;
}

bool TextInputEnabled(backend::SurfaceId surface) {
  const HeadlessBackend::SurfaceRecord* record = Require().Find(surface);
  return record != nullptr && record->textInput;
}

// An unknown surface counts 0, the same as one that was never presented; SurfacePixels tells them
// apart.
int PresentCount(backend::SurfaceId surface) {
  const HeadlessBackend::SurfaceRecord* record = Require().Find(surface);
  return record == nullptr ? 0 : record->presents;
}

bool SaveScreenPng(const std::string& path) {
  return SavePng(Require().ComposeScreen(), path);
}

// The null test comes first, so an unknown surface returns false without touching the path.
bool SaveSurfacePng(backend::SurfaceId surface, const std::string& path) {
  const Surface* pixels = SurfacePixels(surface);
  return pixels != nullptr && SavePng(*pixels, path);
}

}  // namespace tapcel::headless
