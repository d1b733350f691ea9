/*
 * Simulates a display for tests: surfaces live in a map by id, a separate list orders them from
 * bottom to top, and input waits in a queue. Sizes and positions from the program arrive in device
 * pixels and are stored scaled and shifted to display coordinates, so hit tests and screen reads
 * need no further conversion. Presenting updates a surface's own pixels; the picture of the screen
 * is worked out only when a pixel or the whole screen is asked for. The map and the order list
 * must hold the same ids, since lookups by listed id use at(), which throws on a missing one.
 */
#include "platform/backend/headless/headless_backend.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/backend/factories.h"
#include "platform/backend/pixel_scale.h"

namespace tapcel::headless {
namespace {

// Our own surfaces are found by other "clients" under ids of their own range.
constexpr backend::ForeignId kOwnSurfaceBase = 1ull << 32;
// A test whose idle callback keeps answering "injected" without injecting anything is stuck.
constexpr int kIdleCallsWithoutInput = 10000;

// A null pattern matches everything, so a caller can search by class alone, by title alone or by
// both.
bool Matches(const std::u16string* wanted, const std::u16string& actual) {
  return wanted == nullptr || *wanted == actual;
}

// A position of the screen's on the display; any int a program gives stays an int.
int OnDisplay(int position, int origin) {
  // The sum is widened first because a position already clamped to INT_MAX would overflow an int
  // once a monitor's origin of, say, 480 is added; here it stays INT_MAX.
  const long long sum = static_cast<long long>(position) + origin;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace

// Width and height fall back separately, so 0 x 300 gives a display of 480 x 300. The scale is at
// least 1, which keeps the divisions in ScreenWidth and ScreenHeight valid.
HeadlessBackend::HeadlessBackend(int width, int height, int scale)
    : width_(width > 0 ? width : 480),
      height_(height > 0 ? height : 640),
      scale_(std::clamp(scale, 1, kMaxPixelScale)) {}

HeadlessBackend::SurfaceRecord* HeadlessBackend::Lookup(backend::SurfaceId surface) {
  auto it = surfaces_.find(surface);
  return it == surfaces_.end() ? nullptr : &it->second;
}

const HeadlessBackend::SurfaceRecord* HeadlessBackend::Find(backend::SurfaceId surface) const {
  auto it = surfaces_.find(surface);
  return it == surfaces_.end() ? nullptr : &it->second;
}

// Worked out anew on each call, so the answer can change as soon as the pointer or the monitors
// do.
backend::Rect HeadlessBackend::Screen() const {
  return backend::ChooseScreen(monitors_, pointer_, backend::Rect{0, 0, width_, height_});
}

backend::SurfaceId HeadlessBackend::CreateSurface(const backend::SurfaceDesc& desc) {
  backend::SurfaceId id = nextSurface_++;
  SurfaceRecord record;
  const SurfaceRecord* owner = Find(desc.owner);
  // A surface with a known owner shares the owner's origin even if the pointer has since moved to
  // another monitor; otherwise the current screen's origin is taken. It is stored because later
  // moves are relative to it.
  record.originX = owner ? owner->originX : Screen().x;
  record.originY = owner ? owner->originY : Screen().y;
  record.desc = desc;
  // With scale 2 and an origin at x = 480, a device x of 10 becomes 10 * 2 + 480 = 500, and a
  // width of 100 becomes 200.
  record.desc.x = OnDisplay(backend::ToPixels(desc.x, scale_), record.originX);
  record.desc.y = OnDisplay(backend::ToPixels(desc.y, scale_), record.originY);
  record.desc.width = backend::ToPixels(desc.width, scale_);
  record.desc.height = backend::ToPixels(desc.height, scale_);
  record.pixels = Surface::OfDevice(desc.width, desc.height, scale_);
  surfaces_.emplace(id, std::move(record));
  // New surfaces go on top of the order but start hidden, so they take no clicks and cover nothing
  // until shown.
  zOrder_.push_back(id);
  return id;
}

void HeadlessBackend::SetTitle(backend::SurfaceId surface, const std::u16string& title) {
  if (SurfaceRecord* record = Lookup(surface)) {
    record->desc.title = title;
  }
}

void HeadlessBackend::Raise(backend::SurfaceId surface) {
  auto it = std::find(zOrder_.begin(), zOrder_.end(), surface);
  if (it != zOrder_.end()) {
    zOrder_.erase(it);
    zOrder_.push_back(surface);
  }
}

void HeadlessBackend::ShowSurface(backend::SurfaceId surface, bool visible) {
  SurfaceRecord* record = Lookup(surface);
  if (record == nullptr) {
    return;
  }
  record->visible = visible;
  if (visible) {
    Raise(surface);
  } else if (focused_ == surface) {
    // The program hands activation on itself; the screen just has no focused surface now.
    focused_ = 0;
  }
}

void HeadlessBackend::MoveSurface(backend::SurfaceId surface, int x, int y, int width, int height) {
  SurfaceRecord* record = Lookup(surface);
  if (record == nullptr) {
    return;
  }
  // The origin is the one fixed at creation, not the present screen's, so the program's
  // coordinates for this surface keep their meaning when the pointer changes monitors.
  record->desc.x = OnDisplay(backend::ToPixels(x, scale_), record->originX);
  record->desc.y = OnDisplay(backend::ToPixels(y, scale_), record->originY);
  // A pure move keeps the presented pixels; only a changed size replaces them with a new buffer.
  if (backend::ToPixels(width, scale_) != record->desc.width ||
      backend::ToPixels(height, scale_) != record->desc.height) {
    record->desc.width = backend::ToPixels(width, scale_);
    record->desc.height = backend::ToPixels(height, scale_);
    record->pixels = Surface::OfDevice(width, height, scale_);
  }
}

void HeadlessBackend::DestroySurface(backend::SurfaceId surface) {
  surfaces_.erase(surface);
  std::erase(zOrder_, surface);
  if (focused_ == surface) {
    focused_ = 0;
  }
  // Events still queued for the surface go with it, so WaitInput cannot hand out an id that no
  // longer exists.
  std::erase_if(input_, [surface](const backend::InputEvent& e) { return e.surface == surface; });
}

void HeadlessBackend::FocusSurface(backend::SurfaceId surface) {
  SurfaceRecord* record = Lookup(surface);
  if (record == nullptr || !record->visible) {
    return;  // an unmapped window cannot take the focus
  }
  Raise(surface);
  // A surface that already has the focus is still raised above, but gets no second FocusIn. When
  // the focus passes between two surfaces, only the new one gets an event; FocusOut is queued only
  // by LoseFocusToOtherProgram.
  if (focused_ == surface) {
    return;
  }
  focused_ = surface;
  backend::InputEvent event;
  event.kind = backend::InputKind::FocusIn;
  event.surface = surface;
  input_.push_back(event);
}

void HeadlessBackend::LoseFocusToOtherProgram() {
  if (focused_ == 0) {
    return;
  }
  backend::InputEvent event;
  event.kind = backend::InputKind::FocusOut;
  event.surface = focused_;
  focused_ = 0;
  input_.push_back(event);
}

void HeadlessBackend::Present(backend::SurfaceId surface, const Surface& pixels,
                              const backend::Rect& changed) {
  SurfaceRecord* record = Lookup(surface);
  if (record == nullptr) {
    return;
  }
  record->presents++;
  // A frame of another size cannot be merged into the old pixels, so it is taken whole and the
  // changed area is ignored.
  if (record->pixels.width != pixels.width || record->pixels.height != pixels.height) {
    record->pixels = pixels;
    return;
  }
  // The changed area comes in device pixels and is scaled like the frame: at scale 2, x = 10 and
  // width = 20 copy columns 20 to 59. Clipping to the frame turns a scaled x of -4 with width 10
  // into columns 0 to 5.
  const backend::Rect area = backend::ToPixels(changed, pixels.scale);
  int x0 = std::max(0, area.x);
  int y0 = std::max(0, area.y);
  int x1 = static_cast<int>(std::min<long long>(pixels.width, 0LL + area.x + area.width));
  int y1 = static_cast<int>(std::min<long long>(pixels.height, 0LL + area.y + area.height));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      record->pixels.At(x, y) = pixels.At(x, y);
    }
  }
}

void HeadlessBackend::SetTextInput(backend::SurfaceId surface, bool enabled) {
  if (SurfaceRecord* record = Lookup(surface)) {
    record->textInput = enabled;
  }
}

void HeadlessBackend::SetIcons(backend::SurfaceId surface,
                               const std::vector<backend::IconPixels>& icons) {
  if (SurfaceRecord* record = Lookup(surface)) {
    record->icons = icons;
  }
}

bool HeadlessBackend::WaitInput(backend::InputEvent& event, int timeoutMs) {
  if (input_.empty()) {
    // Time does not pass here: a wait with a limit ends at once.
    if (timeoutMs >= 0) {
      return false;
    }
    idleCalls_++;
    bool acted = idle_ && idle_();
    // A callback that returns false aborts at once. One that returns true without queuing input is
    // tolerated 10000 times in a row; the next such call aborts. Any delivered event resets the
    // count.
    if (!acted || ++fruitlessIdleCalls_ > kIdleCallsWithoutInput) {
      std::fprintf(stderr,
                   "headless backend: the program waits for input, and the test has none left "
                   "to give (no idle callback, or it injected nothing). Aborting.\n");
      std::abort();
    }
    // The callback may have posted a message rather than injected input: the caller looks at
    // its queue again before it waits once more.
    if (input_.empty()) {
      return false;
    }
  }
  fruitlessIdleCalls_ = 0;
  event = input_.front();
  input_.pop_front();
  return true;
}

backend::ForeignId HeadlessBackend::FindForeignWindow(const std::u16string* className,
                                                      const std::u16string* title) {
  for (const auto& [id, window] : foreign_) {
    if (Matches(className, window.className) && Matches(title, window.title)) {
      return id;
    }
  }
  // The program's own surfaces are searched after the foreign windows, from the bottom up and
  // hidden ones included. Surface 3 is reported as 0x100000003.
  for (backend::SurfaceId id : zOrder_) {
    const SurfaceRecord& record = surfaces_.at(id);
    if (Matches(className, record.desc.className) && Matches(title, record.desc.title)) {
      return kOwnSurfaceBase | id;
    }
  }
  return 0;
}

bool HeadlessBackend::RaiseForeignWindow(backend::ForeignId window) {
  auto it = foreign_.find(window);
  if (it != foreign_.end()) {
    it->second.raised = true;
    return true;
  }
  if ((window & kOwnSurfaceBase) != 0) {
    // The low 32 bits give back the surface id, and raising goes through FocusSurface, so a
    // visible surface also takes the focus.
    auto surface = static_cast<backend::SurfaceId>(window & 0xffffffffu);
    if (Lookup(surface) != nullptr) {
      FocusSurface(surface);
      return true;
    }
  }
  return false;
}

backend::ForeignId HeadlessBackend::ForeignIdOf(backend::SurfaceId surface) {
  return Lookup(surface) == nullptr ? 0 : (kOwnSurfaceBase | surface);
}

// Time does not pass here, so every id carries the time 0 (which a window manager reads as
// "no time known").
std::string HeadlessBackend::NewStartupId(const std::string& programName) {
  return programName + "-headless-" + std::to_string(++startupIds_) + "_TIME0";
}

bool HeadlessBackend::ClaimInstance(const std::string& key) {
  // insert reports false when the key is already in the set, so a second claim fails until
  // ReleaseClaim removes the first.
  return claims_.insert(key).second;
}

bool HeadlessBackend::RaiseInstanceWindow(const std::string& key) {
  // The newest window of that claim's process stands for its topmost.
  for (auto it = foreign_.rbegin(); it != foreign_.rend(); ++it) {
    // Ids grow with each added window, so the reverse walk meets the newest first. Windows without
    // a claim store an empty key, which an empty search key would otherwise match.
    if (!key.empty() && it->second.instanceKey == key) {
      it->second.raised = true;
      return true;
    }
  }
  return false;
}

backend::ForeignId HeadlessBackend::AddForeign(const std::u16string& className,
                                               const std::u16string& title,
                                               const std::string& instanceKey) {
  backend::ForeignId id = nextForeign_++;
  foreign_[id] = ForeignWindow{className, title, false, instanceKey};
  return id;
}

bool HeadlessBackend::WasRaised(backend::ForeignId window) const {
  auto it = foreign_.find(window);
  return it != foreign_.end() && it->second.raised;
}

backend::SurfaceId HeadlessBackend::SurfaceAt(int x, int y) const {
  for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
    const SurfaceRecord& record = surfaces_.at(*it);
    const backend::SurfaceDesc& d = record.desc;
    // The right and bottom edges are exclusive: x = 10 with width 20 covers 10 to 29, so surfaces
    // side by side never share a pixel.
    if (record.visible && x >= d.x && y >= d.y && x < d.x + d.width && y < d.y + d.height) {
      return *it;
    }
  }
  return 0;
}

std::uint32_t HeadlessBackend::ScreenPixel(int x, int y) const {
  backend::SurfaceId id = SurfaceAt(x, y);
  if (id == 0) {
    return 0;
  }
  const SurfaceRecord& record = surfaces_.at(id);
  int sx = x - record.desc.x;
  int sy = y - record.desc.y;
  // The bounds check is needed because Present accepts a frame of any size, which may be smaller
  // than the surface's rectangle; the uncovered part reads as 0.
  return record.pixels.Contains(sx, sy) ? record.pixels.At(sx, sy) : 0;
}

Surface HeadlessBackend::ComposeScreen() const {
  // Covers the whole display, whatever monitors are set.
  Surface screen(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      screen.At(x, y) = ScreenPixel(x, y);
    }
  }
  return screen;
}

}  // namespace tapcel::headless

namespace tapcel::backend {

std::unique_ptr<Backend> CreateHeadlessBackend(int screenWidth, int screenHeight, int scale) {
  return std::make_unique<headless::HeadlessBackend>(screenWidth, screenHeight, scale);
}

}  // namespace tapcel::backend
