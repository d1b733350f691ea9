#include "platform/backend/x11/x11_backend.h"

#include <poll.h>
#include <unistd.h>
#include "platform/backend/x11/xlib.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

#include "platform/backend/factories.h"
#include "platform/backend/pixel_scale.h"
#include "platform/backend/x11/foreign_windows.h"
#include "platform/backend/x11/instance_name.h"
#include "platform/backend/x11/startup_notification.h"
#include "platform/backend/x11/surface_window.h"
#include "platform/base/idle_work.h"

namespace tapcel::backend {

std::unique_ptr<Backend> CreateX11Backend() {
  std::unique_ptr<x11::Connection> connection = x11::Connection::Open();
  if (!connection) {
    return nullptr;
  }
  return std::make_unique<x11::X11Backend>(std::move(connection));
}

}  // namespace tapcel::backend

namespace tapcel::backend::x11 {
namespace {

constexpr int kQuietMs = 15;

// A position of the screen's in root coordinates; any int a program gives stays an int.
int OnRoot(int position, int origin) {
  const long long sum = static_cast<long long>(position) + origin;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace

X11Backend::X11Backend(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)),
      textInput_(*connection_),
      claims_(*connection_),
      translator_(*connection_, surfaces_, textInput_),
      startupId_(TakeStartupId()) {
  // Every program asks for the screen before its first window: the extension is asked for now
  // and the monitors with the instance claim (or at the first question), so that both answers
  // come with round trips made anyway instead of two of their own, each of which the server
  // has to wake for.
  PrefetchMonitorExtension(*connection_);
}

void X11Backend::FinishSetUpBeforeWaiting() {
  setUpFinished_ = true;
  connection_->EnableKeyboardExtension();
  // A held key then gives repeated presses and one release, as the device's keyboard does; a
  // key cannot repeat before the program has waited for it once.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(connection_->display(), True, &supported);
  // Xlib fetches the keyboard map at the first key look-up; fetched now, the first key press
  // (often the one that starts a program) does not wait for it.
  int minKeycode = 0;
  int maxKeycode = 0;
  XDisplayKeycodes(connection_->display(), &minKeycode, &maxKeycode);
  XkbKeycodeToKeysym(connection_->display(), static_cast<KeyCode>(minKeycode), 0, 0);
}

X11Backend::~X11Backend() {
  while (!surfaces_.all().empty()) {
    DestroySurface(surfaces_.all().begin()->first);
  }
}

SurfaceId X11Backend::CreateSurface(const SurfaceDesc& desc) {
  SurfaceRecord* owner = surfaces_.Find(desc.owner);
  SurfaceRecord record;
  record.originX = owner ? owner->originX : Screen().x;
  record.originY = owner ? owner->originY : Screen().y;
  const int scale = connection_->pixelScale();
  SurfaceDesc placed = desc;
  placed.x = OnRoot(ToPixels(desc.x, scale), record.originX);
  placed.y = OnRoot(ToPixels(desc.y, scale), record.originY);
  placed.width = ToPixels(desc.width, scale);
  placed.height = ToPixels(desc.height, scale);
  record.window = CreateSurfaceWindow(*connection_, placed, owner ? owner->window : None);
  if (!startupId_.empty() && owner == nullptr) {
    SetStartupId(*connection_, record.window, startupId_);
  }
  record.place = ClampToX(placed.x, placed.y, placed.width, placed.height);
  record.image = std::make_unique<WindowImage>(*connection_, record.window);
  // Not flushed: nothing shows until the window is mapped, and the map, a present or the next
  // wait sends the requests (a dialog's set-up makes several windows and moves them first).
  return surfaces_.Add(std::move(record));
}

void X11Backend::SetTitle(SurfaceId surface, const std::u16string& title) {
  if (SurfaceRecord* record = surfaces_.Find(surface)) {
    SetWindowTitle(*connection_, record->window, title);
    FlushIfShown(*record);
  }
}

void X11Backend::ShowSurface(SurfaceId surface, bool visible) {
  SurfaceRecord* record = surfaces_.Find(surface);
  if (record == nullptr) {
    return;
  }
  Display* d = connection_->display();
  record->shown = visible;
  if (visible) {
    // A window manager may have moved the window while it was hidden; the program's place wins.
    SetPlacementHints(*connection_, record->window, record->place);
    XMapRaised(d, record->window);
  } else {
    XWithdrawWindow(d, record->window, connection_->screen());
    record->DropFocusRequest();
    // Not flushed: a program that hides its window to start another (the launcher) gets there
    // before the server wakes to repaint what was under it; the next wait sends the requests.
    return;
  }
  XFlush(d);
}

void X11Backend::MoveSurface(SurfaceId surface, int x, int y, int width, int height) {
  SurfaceRecord* record = surfaces_.Find(surface);
  if (record == nullptr) {
    return;
  }
  const int scale = connection_->pixelScale();
  record->place = ClampToX(OnRoot(ToPixels(x, scale), record->originX),
                           OnRoot(ToPixels(y, scale), record->originY), ToPixels(width, scale),
                           ToPixels(height, scale));
  SetPlacementHints(*connection_, record->window, record->place);
  XMoveResizeWindow(connection_->display(), record->window, record->place.x, record->place.y,
                    static_cast<unsigned>(record->place.width),
                    static_cast<unsigned>(record->place.height));
  FlushIfShown(*record);
}

void X11Backend::FlushIfShown(const SurfaceRecord& record) {
  if (record.mapped) {
    XFlush(connection_->display());
  }
}

void X11Backend::DestroySurface(SurfaceId surface) {
  SurfaceRecord* record = surfaces_.Find(surface);
  if (record == nullptr) {
    return;
  }
  textInput_.DestroyContext(record->inputContext);
  retiredImages_->push_back(std::move(record->image));
  base::AtNextIdle([images = std::weak_ptr(retiredImages_)] {
    if (const auto kept = images.lock()) {
      kept->clear();
    }
  });
  XDestroyWindow(connection_->display(), record->window);
  // Not flushed, as a hide is not: the next wait, or the connection's close, sends it.
  surfaces_.Remove(surface);
}

void X11Backend::FocusSurface(SurfaceId surface) {
  translator_.RequestFocus(surface);
}

void X11Backend::Present(SurfaceId surface, const Surface& pixels, const Rect& changed) {
  SurfaceRecord* record = surfaces_.Find(surface);
  if (record == nullptr) {
    return;
  }
  record->image->Present(pixels, changed);
  // Sent after the frame, so the desktop hears that the start is complete only once it shows.
  if (record->shown && !startupId_.empty()) {
    SendStartupRemove(*connection_, record->window, startupId_);
    startupId_.clear();
    XFlush(connection_->display());
  }
}

void X11Backend::SetIcons(SurfaceId surface, const std::vector<IconPixels>& icons) {
  if (SurfaceRecord* record = surfaces_.Find(surface)) {
    SetWindowIcons(*connection_, record->window, icons);
    FlushIfShown(*record);
  }
}

void X11Backend::SetTextInput(SurfaceId surface, bool enabled) {
  SurfaceRecord* record = surfaces_.Find(surface);
  if (record == nullptr || record->textInput == enabled) {
    return;
  }
  record->textInput = enabled;
  // The input method is opened and the context made only when a surface first takes text (the
  // launcher never does), and then at a quiet moment of a wait, or at a key, rather than now:
  // opening a method reads its compose tables, which would hold back the frame that shows the
  // field.
  if (record->inputContext == nullptr) {
    record->contextDue = enabled;
    return;
  }
  textInput_.SetActive(record->inputContext, enabled);
  XFlush(connection_->display());
}

std::string X11Backend::NewStartupId(const std::string& programName) {
  // The layer's choice: the id is passed on without a "new:" announcement, so a program that
  // never reports its start leaves no busy cursor behind; the time in it is what a window
  // manager weighs against its rule on focus stealing.
  return StartupIdFor(programName, getpid(), ++startupIds_, lastUserTime_);
}

bool X11Backend::InputContextsDue() {
  for (const auto& [id, record] : surfaces_.all()) {
    if (record.contextDue) {
      return true;
    }
  }
  return false;
}

void X11Backend::MakeDueInputContexts() {
  for (auto& [id, record] : surfaces_.all()) {
    if (!record.contextDue) {
      continue;
    }
    record.contextDue = false;
    long methodEvents = 0;
    record.inputContext = textInput_.CreateContext(record.window, methodEvents);
    if (methodEvents != 0) {
      XSelectInput(connection_->display(), record.window, kSurfaceEventMask | methodEvents);
    }
    textInput_.SetActive(record.inputContext, record.textInput);
  }
}

bool X11Backend::DrainConnection() {
  Display* d = connection_->display();
  while (ready_.empty() && XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == KeyPress) {
      lastUserTime_ = event.xkey.time;
    } else if (event.type == ButtonPress) {
      lastUserTime_ = event.xbutton.time;
    }
    if (event.type == KeyPress || event.type == KeyRelease) {
      if (!setUpFinished_) {
        FinishSetUpBeforeWaiting();  // a key before the quiet moment is read with XKB all the same
      }
      MakeDueInputContexts();  // a key typed into a field goes through its input method
    }
    if (!claims_.HandleSelectionRequest(event)) {
      translator_.Translate(event, ready_);
    }
  }
  return !ready_.empty();
}

bool X11Backend::WaitInput(InputEvent& event, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  XFlush(connection_->display());
  while (!DrainConnection()) {
    int wait = -1;
    if (timeoutMs >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        return false;
      }
      wait = static_cast<int>(left.count());
    }
    // Only a wait that may block asks for the focus: a look without waiting (the one after an
    // exposure) comes before the paint.
    translator_.RequestDueFocus();
    if (!setUpFinished_ || InputContextsDue()) {
      // The set-up waits for a quiet moment: after the first paint and, under a window
      // manager, after the exposure that follows the map. Its round trips may read events into
      // Xlib's queue, which poll cannot see, so the queue is looked at again after it. A new
      // field's input context waits for the same moment: a window manager maps a window some
      // time after its first paint, and the exposure must not wait for the compose tables.
      pollfd quiet{connection_->fd(), POLLIN, 0};
      if (poll(&quiet, 1, wait < 0 ? kQuietMs : std::min(wait, kQuietMs)) == 0) {
        if (!setUpFinished_) {
          FinishSetUpBeforeWaiting();
        }
        MakeDueInputContexts();
      }
      continue;
    }
    screen_.reset();
    pollfd connection{connection_->fd(), POLLIN, 0};
    if (poll(&connection, 1, wait) < 0 && errno != EINTR) {
      return false;
    }
  }
  event = ready_.front();
  ready_.pop_front();
  return true;
}

const Rect& X11Backend::Screen() {
  if (!screen_) {
    if (!monitorQuery_) {
      monitorQuery_ = AskForMonitors(*connection_);
    }
    screen_ = ScreenOfPointer(*connection_, monitorQuery_);
    monitorQuery_.reset();
  }
  return *screen_;
}

int X11Backend::ScreenWidth() {
  return Screen().width / connection_->pixelScale();
}

int X11Backend::ScreenHeight() {
  return Screen().height / connection_->pixelScale();
}

int X11Backend::PixelScale() {
  return connection_->pixelScale();
}

ForeignId X11Backend::FindForeignWindow(const std::u16string* className,
                                        const std::u16string* title) {
  // A program that looks for its running instance first makes no claim for the monitors to
  // come with: they come with the search. Sent at once, since a server with no top-level windows
  // gives the search nothing more to ask: the answer then arrives while the program reads its
  // files, before its first window asks for the screen.
  return FindClientWindow(*connection_, className, title, [this] {
    if (!screen_ && !monitorQuery_) {
      monitorQuery_ = AskForMonitors(*connection_);
      xcb_flush(connection_->xcb());
    }
  });
}

bool X11Backend::RaiseForeignWindow(ForeignId window) {
  return RaiseAndFocus(*connection_, static_cast<Window>(window));
}

ForeignId X11Backend::ForeignIdOf(SurfaceId surface) {
  SurfaceRecord* record = surfaces_.Find(surface);
  return record ? record->window : 0;
}

bool X11Backend::ClaimInstance(const std::string& key) {
  // The claim's atom brings the extension's answer; the monitors are asked for before the
  // claim's own round trip, which brings them.
  connection_->Intern(InstanceSelectionName(key));
  if (!screen_ && !monitorQuery_) {
    monitorQuery_ = AskForMonitors(*connection_);
  }
  return claims_.Claim(key);
}

bool X11Backend::RaiseInstanceWindow(const std::string& key) {
  Window shown = FindShownWindowOfSelectionOwner(*connection_,
                                                 connection_->Intern(InstanceSelectionName(key)));
  return shown != None && RaiseAndFocus(*connection_, shown);
}

}  // namespace tapcel::backend::x11
