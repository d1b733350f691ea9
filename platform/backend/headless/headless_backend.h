// The headless backend: an in-memory screen. Surfaces keep the pixels last presented to them
// and are composited in z-order on demand; input comes only from the test.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/screen_choice.h"

namespace tapcel::headless {

class HeadlessBackend : public backend::Backend {
 public:
  struct SurfaceRecord {
    backend::SurfaceDesc desc;  // in the display's pixels; x and y on the whole display
    int originX = 0;            // where the screen it was made on lies on the display
    int originY = 0;
    bool visible = false;
    bool textInput = false;
    int presents = 0;
    Surface pixels;
    std::vector<backend::IconPixels> icons;
  };
  struct ForeignWindow {
    std::u16string className;
    std::u16string title;
    bool raised = false;
    std::string instanceKey;  // the claim its process holds; empty: none
  };

  // A display of width x height pixels that shows each device pixel as scale x scale of them.
  HeadlessBackend(int width, int height, int scale = 1);

  backend::SurfaceId CreateSurface(const backend::SurfaceDesc& desc) override;
  void SetTitle(backend::SurfaceId surface, const std::u16string& title) override;
  void ShowSurface(backend::SurfaceId surface, bool visible) override;
  void MoveSurface(backend::SurfaceId surface, int x, int y, int width, int height) override;
  void DestroySurface(backend::SurfaceId surface) override;
  void FocusSurface(backend::SurfaceId surface) override;
  void Present(backend::SurfaceId surface, const Surface& pixels,
               const backend::Rect& changed) override;
  void SetTextInput(backend::SurfaceId surface, bool enabled) override;
  void SetIcons(backend::SurfaceId surface, const std::vector<backend::IconPixels>& icons) override;
  bool WaitInput(backend::InputEvent& event, int timeoutMs) override;
  int ScreenWidth() override { return Screen().width / scale_; }
  int ScreenHeight() override { return Screen().height / scale_; }
  int PixelScale() override { return scale_; }
  backend::ForeignId FindForeignWindow(const std::u16string* className,
                                       const std::u16string* title) override;
  bool RaiseForeignWindow(backend::ForeignId window) override;
  backend::ForeignId ForeignIdOf(backend::SurfaceId surface) override;
  bool ClaimInstance(const std::string& key) override;
  std::string NewStartupId(const std::string& programName) override;
  bool RaiseInstanceWindow(const std::string& key) override;

  // The test's side.
  void SetMonitors(std::vector<backend::Monitor> monitors) { monitors_ = std::move(monitors); }
  void MovePointer(int x, int y) { pointer_ = backend::Point{x, y}; }
  // Input is stamped with a clock of the backend's own that moves only when a test moves it.
  void Queue(backend::InputEvent event) {
    event.time = clockMs_;
    input_.push_back(event);
  }
  void AdvanceClock(std::uint32_t ms) { clockMs_ += ms; }
  void SetIdleCallback(std::function<bool()> callback) { idle_ = std::move(callback); }
  int IdleCalls() const { return idleCalls_; }
  backend::SurfaceId Focused() const { return focused_; }
  void LoseFocusToOtherProgram();
  backend::SurfaceId SurfaceAt(int x, int y) const;  // topmost visible
  const SurfaceRecord* Find(backend::SurfaceId surface) const;
  const std::vector<backend::SurfaceId>& BottomToTop() const { return zOrder_; }
  backend::ForeignId AddForeign(const std::u16string& className, const std::u16string& title,
                                const std::string& instanceKey = {});
  bool WasRaised(backend::ForeignId window) const;
  void ReleaseClaim(const std::string& key) { claims_.erase(key); }
  std::uint32_t ScreenPixel(int x, int y) const;
  Surface ComposeScreen() const;

 private:
  SurfaceRecord* Lookup(backend::SurfaceId surface);
  backend::Rect Screen() const;
  void Raise(backend::SurfaceId surface);

  int width_;
  int height_;
  int scale_;
  std::vector<backend::Monitor> monitors_;  // none: the whole display is one screen
  std::optional<backend::Point> pointer_;
  backend::SurfaceId nextSurface_ = 1;
  backend::ForeignId nextForeign_ = 0x100000;
  std::map<backend::SurfaceId, SurfaceRecord> surfaces_;
  std::vector<backend::SurfaceId> zOrder_;
  backend::SurfaceId focused_ = 0;
  std::deque<backend::InputEvent> input_;
  std::function<bool()> idle_;
  int idleCalls_ = 0;
  std::uint32_t clockMs_ = 0;
  int fruitlessIdleCalls_ = 0;
  std::map<backend::ForeignId, ForeignWindow> foreign_;
  std::set<std::string> claims_;
  int startupIds_ = 0;
};

}  // namespace tapcel::headless
