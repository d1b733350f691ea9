// Backend input into the queue: keys to the focus window (F1 and F2 to the soft-key footer),
// clicks to the window under the pointer, focus changes as activation.
#include "platform/user/user_state.h"

using namespace tapcel::user;
using tapcel::backend::InputEvent;
using tapcel::backend::InputKind;

namespace {

constexpr LPARAM kPreviousStateBit = LPARAM{1} << 30;
constexpr LPARAM kTransitionBit = LPARAM{1} << 31;

Window* WindowOfSurface(tapcel::backend::SurfaceId surface) {
  auto& map = State().bySurface;
  auto it = map.find(surface);
  return it == map.end() ? nullptr : Lookup(it->second);
}

// The deepest visible window under a point given in the window's own client coordinates.
HWND HitTest(Window* w, int x, int y) {
  for (HWND child : w->children) {
    Window* c = Lookup(child);
    if (c != nullptr && c->Visible() && x >= c->x && y >= c->y && x < c->x + c->width &&
        y < c->y + c->height) {
      return HitTest(c, x - c->x, y - c->y);
    }
  }
  return w->handle;
}

HWND KeyTarget(int virtualKey) {
  UserState& state = State();
  HWND target = state.focus != nullptr ? state.focus : state.active;
  Window* top = TopLevelOf(Lookup(target));
  if (top == nullptr) {
    return nullptr;
  }
  // The soft keys answer F1 and F2 wherever the focus is in the footer's owner.
  if ((virtualKey == VK_F1 || virtualKey == VK_F2) && Lookup(top->footer) != nullptr) {
    return top->footer;
  }
  return target;
}

bool ResolveKey(QueueEntry& entry) {
  const InputEvent& e = entry.input;
  HWND target = KeyTarget(e.virtualKey);
  if (target == nullptr) {
    return false;
  }
  LPARAM lParam = 1;
  if (e.kind == InputKind::KeyDown) {
    lParam |= e.repeat ? kPreviousStateBit : 0;
  } else {
    lParam |= kPreviousStateBit | kTransitionBit;
  }
  entry.msg.hwnd = target;
  entry.msg.message = e.kind == InputKind::KeyDown ? WM_KEYDOWN : WM_KEYUP;
  entry.msg.wParam = static_cast<WPARAM>(e.virtualKey);
  entry.msg.lParam = lParam;
  return true;
}

bool TakesDoubleClicks(const Window* w) {
  const WindowClass* c = FindClass(w->className.c_str());
  return c != nullptr && (c->info.style & CS_DBLCLKS) != 0;
}

// The press taken is the first of a double click to come, unless it completed one.
void RecordClick(const MSG& msg, std::uint32_t time) {
  State().lastClick =
      ClickRecord{msg.hwnd, msg.pt.x, msg.pt.y, time, msg.message == WM_LBUTTONDOWN};
}

// X gives each notch of the wheel as a press and a release of button 4 (up) or 5 (down).
constexpr int kWheelUpButton = 4;
constexpr int kWheelDownButton = 5;

// The device sends the wheel to the focus; here it goes to the window under the pointer, as on
// a desktop.
bool ResolveWheel(QueueEntry& entry, Window* root) {
  const InputEvent& e = entry.input;
  Window* w = Lookup(HitTest(root, e.x, e.y));
  if (w == nullptr || !w->Enabled() || !root->Enabled()) {
    return false;
  }
  const int delta = e.button == kWheelUpButton ? WHEEL_DELTA : -WHEEL_DELTA;
  entry.msg.hwnd = w->handle;
  entry.msg.message = WM_MOUSEWHEEL;
  entry.msg.wParam = MAKEWPARAM(0, static_cast<WORD>(delta));
  entry.msg.lParam = MAKELPARAM(e.x + root->x, e.y + root->y);
  entry.msg.pt = POINT{e.x + root->x, e.y + root->y};
  return true;
}

bool ResolveMouse(QueueEntry& entry) {
  const InputEvent& e = entry.input;
  Window* root = WindowOfSurface(e.surface);
  if (root != nullptr && (e.button == kWheelUpButton || e.button == kWheelDownButton)) {
    return e.kind == InputKind::ButtonDown && e.y < root->height && ResolveWheel(entry, root);
  }
  if (root == nullptr || e.button > 1) {
    return false;
  }
  HWND target = State().capture;
  if (Lookup(target) == nullptr) {
    Window* footer = Lookup(root->footer);
    if (footer != nullptr && footer->Visible() && e.y >= root->height) {
      target = HitTest(footer, e.x, e.y - root->height);
    } else {
      target = HitTest(root, e.x, e.y);
    }
  }
  Window* w = Lookup(target);
  Window* top = TopLevelOf(w);
  if (w == nullptr || !w->Enabled() || top == nullptr || !top->Enabled()) {
    return false;  // a disabled window (an owner under a modal dialog) takes no clicks
  }
  POINT origin = OriginInRoot(w);
  int x = e.x - origin.x;
  int y = e.y - origin.y;
  entry.msg.hwnd = target;
  entry.msg.lParam = MAKELPARAM(x, y);
  entry.msg.pt = POINT{e.x + root->x, e.y + root->y};
  if (e.kind == InputKind::ButtonDown) {
    entry.msg.message =
        TakesDoubleClicks(w) &&
                MakesDoubleClick(State().lastClick, target, entry.msg.pt.x, entry.msg.pt.y, e.time)
            ? WM_LBUTTONDBLCLK
            : WM_LBUTTONDOWN;
    entry.msg.wParam = MK_LBUTTON;
  } else if (e.kind == InputKind::ButtonUp) {
    entry.msg.message = WM_LBUTTONUP;
    entry.msg.wParam = 0;
  } else {
    entry.msg.message = WM_MOUSEMOVE;
    entry.msg.wParam = State().keysDown[VK_LBUTTON] ? MK_LBUTTON : 0;
  }
  return true;
}

void SetKey(int vk, bool down) {
  State().keysDown[static_cast<std::size_t>(vk) & 0xff] = down;
}

void ApplyModifiers(const InputEvent& e) {
  if (e.virtualKey != VK_SHIFT && e.virtualKey != VK_LSHIFT && e.virtualKey != VK_RSHIFT) {
    SetKey(VK_SHIFT, (e.modifiers & tapcel::backend::kShift) != 0);
  }
  if (e.virtualKey != VK_CONTROL && e.virtualKey != VK_LCONTROL && e.virtualKey != VK_RCONTROL) {
    SetKey(VK_CONTROL, (e.modifiers & tapcel::backend::kControl) != 0);
  }
}

Window* ModalPopupOf(Window* owner) {
  for (auto it = State().zOrder.rbegin(); it != State().zOrder.rend(); ++it) {
    Window* w = Lookup(*it);
    if (w != nullptr && w->owner == owner->handle && w->Visible() && w->Enabled()) {
      return w;
    }
  }
  return nullptr;
}

void Enqueue(const InputEvent& e) {
  UserState& state = State();
  if (e.kind == InputKind::Char && !state.queue.empty()) {
    QueueEntry& last = state.queue.back();
    if (last.fromInput && last.input.kind == InputKind::KeyDown && last.text == 0) {
      last.text = e.character;  // given out by TranslateMessage
      return;
    }
  }
  QueueEntry entry;
  entry.fromInput = true;
  entry.input = e;
  entry.msg.time = ++state.tick;
  state.queue.push_back(entry);
}

}  // namespace

namespace tapcel::user {

void PullInput(int timeoutMs) {
  InputEvent event;
  if (!Backend().WaitInput(event, timeoutMs)) {
    return;
  }
  Enqueue(event);
  while (Backend().WaitInput(event, 0)) {
    Enqueue(event);
  }
}

bool IsInternalEvent(const QueueEntry& entry) {
  if (!entry.fromInput) {
    return false;
  }
  switch (entry.input.kind) {
    case InputKind::FocusIn:
    case InputKind::FocusOut:
    case InputKind::CloseRequest:
    case InputKind::Expose:
      return true;
    default:
      return false;
  }
}

bool ResolveInput(QueueEntry& entry) {
  switch (entry.input.kind) {
    case InputKind::KeyDown:
    case InputKind::KeyUp:
      return ResolveKey(entry);
    case InputKind::Char: {
      UserState& state = State();
      HWND target = state.focus != nullptr ? state.focus : state.active;
      if (Lookup(target) == nullptr) {
        return false;
      }
      entry.msg.hwnd = target;
      entry.msg.message = WM_CHAR;
      entry.msg.wParam = entry.input.character;
      entry.msg.lParam = 1;
      return true;
    }
    case InputKind::ButtonDown:
    case InputKind::ButtonUp:
    case InputKind::PointerMove:
      return ResolveMouse(entry);
    default:
      return false;
  }
}

void ApplyTaken(const QueueEntry& entry) {
  if (!entry.fromInput) {
    return;
  }
  const InputEvent& e = entry.input;
  UserState& state = State();
  if (e.kind == InputKind::KeyDown || e.kind == InputKind::KeyUp) {
    SetKey(e.virtualKey, e.kind == InputKind::KeyDown);
    ApplyModifiers(e);
    if (entry.text != 0) {
      state.pendingText[entry.msg.time] = entry.text;
      while (state.pendingText.size() > 64) {
        state.pendingText.erase(state.pendingText.begin());
      }
    }
  } else if ((e.kind == InputKind::ButtonDown || e.kind == InputKind::ButtonUp) && e.button <= 1) {
    SetKey(VK_LBUTTON, e.kind == InputKind::ButtonDown);
    if (e.kind == InputKind::ButtonDown) {
      RecordClick(entry.msg, e.time);
    }
    Window* root = WindowOfSurface(e.surface);
    if (e.kind == InputKind::ButtonDown && root != nullptr && state.active != root->handle &&
        root->Visible() && root->Enabled()) {
      Activate(root->handle, WA_CLICKACTIVE);
    }
  }
}

void HandleBackendEvent(const InputEvent& e) {
  Window* w = WindowOfSurface(e.surface);
  if (w == nullptr) {
    return;
  }
  UserState& state = State();
  switch (e.kind) {
    case InputKind::FocusIn:
      if (state.focusRequested != 0 && state.focusRequested != e.surface) {
        break;  // the answer to a request we have since replaced
      }
      state.focusRequested = 0;
      if (!w->Enabled()) {
        w = ModalPopupOf(w);
        // A window raised from outside (a second start) brings its modal window along, as the
        // device brings owned windows: the keyboard focus goes on to it, active or not.
        if (w != nullptr && state.active == w->handle) {
          state.focusRequested = w->surfaceId;
          Backend().FocusSurface(w->surfaceId);
          break;
        }
      }
      if (w != nullptr && state.active != w->handle && w->Visible() && !w->destroying) {
        Activate(w->handle, WA_ACTIVE);
      }
      break;
    case InputKind::FocusOut:
      state.focusRequested = 0;
      if (state.active == w->handle) {
        Activate(nullptr, WA_INACTIVE);
      }
      break;
    case InputKind::CloseRequest:
      if (w->Enabled()) {
        // The device's caption OK button: such a window's close button sends IDOK.
        if ((w->exStyle & WS_EX_CAPTIONOKBTN) != 0) {
          PostMessageW(w->handle, WM_COMMAND, IDOK, 0);
        } else {
          PostMessageW(w->handle, WM_CLOSE, 0, 0);
        }
      }
      break;
    case InputKind::Expose:
      MarkDirty(w, RECT{e.area.x, e.area.y, e.area.x + e.area.width, e.area.y + e.area.height});
      break;
    default:
      break;
  }
}

}  // namespace tapcel::user
