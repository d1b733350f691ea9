// The backend on a real X display: one X window per surface, the pieces of each concern in
// their own files, put together here.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/x11/connection.h"
#include "platform/backend/x11/input_translator.h"
#include "platform/backend/x11/instance_claim.h"
#include "platform/backend/x11/screen.h"
#include "platform/backend/x11/surface_table.h"
#include "platform/backend/x11/text_input.h"

namespace tapcel::backend::x11 {

class X11Backend final : public Backend {
 public:
  explicit X11Backend(std::unique_ptr<Connection> connection);
  ~X11Backend() override;

  SurfaceId CreateSurface(const SurfaceDesc& desc) override;
  void SetTitle(SurfaceId surface, const std::u16string& title) override;
  void ShowSurface(SurfaceId surface, bool visible) override;
  void MoveSurface(SurfaceId surface, int x, int y, int width, int height) override;
  void DestroySurface(SurfaceId surface) override;
  void FocusSurface(SurfaceId surface) override;
  void Present(SurfaceId surface, const Surface& pixels, const Rect& changed) override;
  void SetTextInput(SurfaceId surface, bool enabled) override;
  void SetIcons(SurfaceId surface, const std::vector<IconPixels>& icons) override;
  bool WaitInput(InputEvent& event, int timeoutMs) override;
  int ScreenWidth() override;
  int ScreenHeight() override;
  int PixelScale() override;
  ForeignId FindForeignWindow(const std::u16string* className,
                              const std::u16string* title) override;
  bool RaiseForeignWindow(ForeignId window) override;
  ForeignId ForeignIdOf(SurfaceId surface) override;
  bool ClaimInstance(const std::string& key) override;
  std::string NewStartupId(const std::string& programName) override;
  bool RaiseInstanceWindow(const std::string& key) override;

 private:
  // Reads and translates what the server has sent; true when an event is ready.
  bool DrainConnection();
  // Called once the connection has been quiet for a moment while the program waits for input,
  // so after its first paint: set-up that costs round trips and that the first paint does not
  // need.
  void FinishSetUpBeforeWaiting();
  // The input contexts that SetTextInput left for later, and their making.
  bool InputContextsDue();
  void MakeDueInputContexts();
  const Rect& Screen();
  // A change to a window on the screen goes out at once; one to a window not mapped waits for
  // the next flush.
  void FlushIfShown(const SurfaceRecord& record);

  std::unique_ptr<Connection> connection_;  // first in, last out: everything below uses it
  TextInput textInput_;
  InstanceClaims claims_;
  SurfaceTable surfaces_;
  // The images of windows destroyed since the program last waited: freed by the layer's idle
  // work, not on the way from a destroyed window to whatever the program does next. The task
  // holds them weakly, as the backend may go first.
  using RetiredImages = std::vector<std::unique_ptr<WindowImage>>;
  std::shared_ptr<RetiredImages> retiredImages_ = std::make_shared<RetiredImages>();
  InputTranslator translator_;
  std::deque<InputEvent> ready_;
  bool setUpFinished_ = false;
  // The screen's place and size, asked once between two waits for input: sizing a window asks
  // for it several times in a row, and it only changes while the program sleeps.
  std::optional<Rect> screen_;
  std::optional<xcb_randr_get_monitors_cookie_t> monitorQuery_;  // asked for, not yet taken
  // The id of this program's start that its launcher passed, until the first frame is shown.
  std::string startupId_;
  Time lastUserTime_ = CurrentTime;  // the server time of the latest key press or click
  int startupIds_ = 0;
};

}  // namespace tapcel::backend::x11
