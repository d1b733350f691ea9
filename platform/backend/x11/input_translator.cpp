#include "platform/backend/x11/input_translator.h"

#include "platform/backend/x11/xlib.h"

#include "platform/backend/pixel_scale.h"
#include "platform/backend/x11/focus_rule.h"
#include "platform/backend/x11/keymap.h"

namespace tapcel::backend::x11 {
namespace {

std::uint32_t ModifiersOf(unsigned state) {
  std::uint32_t modifiers = 0;
  if (state & ShiftMask) {
    modifiers |= kShift;
  }
  if (state & ControlMask) {
    modifiers |= kControl;
  }
  if (state & Mod1Mask) {
    modifiers |= kAlt;
  }
  return modifiers;
}

InputEvent EventFor(InputKind kind, SurfaceId surface) {
  InputEvent event;
  event.kind = kind;
  event.surface = surface;
  return event;
}

bool IsKey(const XEvent& event) {
  return event.type == KeyPress || event.type == KeyRelease;
}

}  // namespace

InputTranslator::InputTranslator(Connection& connection, SurfaceTable& surfaces,
                                 TextInput& textInput)
    : connection_(connection), surfaces_(surfaces), textInput_(textInput) {}

int InputTranslator::VirtualKeyOf(const XKeyEvent& key) {
  Display* d = connection_.display();
  auto keycode = static_cast<KeyCode>(key.keycode);
  int group = static_cast<int>(XkbGroupForCoreState(key.state));
  KeyKeysyms keysyms;
  unsigned consumed = 0;
  KeySym effective = NoSymbol;
  XkbLookupKeySym(d, keycode, key.state, &consumed, &effective);
  keysyms.effective = effective;
  keysyms.unshifted = XkbKeycodeToKeysym(d, keycode, group, 0);
  keysyms.shifted = XkbKeycodeToKeysym(d, keycode, group, 1);
  keysyms.baseUnshifted = XkbKeycodeToKeysym(d, keycode, 0, 0);
  keysyms.baseShifted = XkbKeycodeToKeysym(d, keycode, 0, 1);
  return VirtualKeyFor(keysyms);
}

void InputTranslator::TranslateKey(XKeyEvent& key, SurfaceId surface, std::deque<InputEvent>& out) {
  SurfaceRecord* record = surfaces_.Find(surface);
  const std::size_t code = key.keycode & 0xFF;
  // The device hands the release of a key pressed in another window to the focus window; here
  // a key already down when the focus came stays the other window's, so that a held or stuck
  // key cannot act here (an auto-repeated Escape would close the window at once).
  if (key.keycode != 0 && fromElsewhere_.Drops(key.type == KeyPress, key.keycode, key.time)) {
    return;
  }
  InputEvent event =
      EventFor(key.type == KeyPress ? InputKind::KeyDown : InputKind::KeyUp, surface);
  event.modifiers = ModifiersOf(key.state);
  // A key code of 0 is text that the input method commits, not a key.
  event.virtualKey = key.keycode != 0 ? VirtualKeyOf(key) : 0;
  if (key.type == KeyRelease) {
    held_.reset(code);
    if (event.virtualKey != 0) {
      out.push_back(event);
    }
    return;
  }
  // Detectable auto-repeat sends presses without releases while a key is held.
  event.repeat = key.keycode != 0 && held_.test(code);
  if (key.keycode != 0) {
    held_.set(code);
  }
  if (event.virtualKey != 0) {
    out.push_back(event);
  }
  if (record == nullptr || !record->textInput) {
    return;
  }
  for (char16_t unit : textInput_.TextOf(record->inputContext, key)) {
    if (unit == 0x7F) {
      continue;  // Delete is a key, not a character, as on the device
    }
    InputEvent character = EventFor(InputKind::Char, surface);
    character.character = unit;
    character.modifiers = event.modifiers;
    out.push_back(character);
  }
}

bool InputTranslator::FocusIsOurs() {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(connection_.display(), &focus, &revert);
  return surfaces_.IdOf(focus) != 0;
}

void InputTranslator::TranslateFocusIn(const XFocusChangeEvent& focus, SurfaceId surface,
                                       std::deque<InputEvent>& out) {
  if (!IsRealFocusChange(focus.mode, focus.detail)) {
    return;
  }
  // The focus has come, from the request or from a window manager: a request still waiting for
  // the window to become viewable must not take it back later, when another window covers this
  // one and the visibility change looks like a new map.
  if (SurfaceRecord* record = surfaces_.Find(surface)) {
    record->DropFocusRequest();
  }
  if (focused_ == surface) {
    return;
  }
  focused_ = surface;
  out.push_back(EventFor(InputKind::FocusIn, surface));
}

void InputTranslator::TranslateFocusOut(const XFocusChangeEvent& focus, SurfaceId surface,
                                        std::deque<InputEvent>& out) {
  // The focus moving between the program's own windows is no loss of activation: the FocusIn
  // of the other window follows.
  if (!IsRealFocusChange(focus.mode, focus.detail) || focused_ == 0 || FocusIsOurs()) {
    return;
  }
  focused_ = 0;
  held_.reset();
  fromElsewhere_.Clear();
  out.push_back(EventFor(InputKind::FocusOut, surface));
}

void InputTranslator::TranslateExpose(const XExposeEvent& expose, SurfaceId surface,
                                      std::deque<InputEvent>& out) {
  SurfaceRecord* record = surfaces_.Find(surface);
  Rect area{expose.x, expose.y, expose.width, expose.height};
  if (record != nullptr && record->image && record->image->Repaint(area)) {
    return;
  }
  InputEvent event = EventFor(InputKind::Expose, surface);
  event.area = CoveringDevice(area, connection_.pixelScale());
  out.push_back(event);
}

void InputTranslator::RequestFocus(SurfaceId surface) {
  SurfaceRecord* record = surfaces_.Find(surface);
  if (record == nullptr) {
    return;
  }
  // The latest request wins: an earlier one for another window still waiting is dropped.
  for (auto& [id, other] : surfaces_.all()) {
    if (id != surface) {
      other.DropFocusRequest();
    }
  }
  XWindowAttributes attributes{};
  bool viewable = record->mapped &&
                  XGetWindowAttributes(connection_.display(), record->window, &attributes) != 0 &&
                  attributes.map_state == IsViewable;
  record->focusWhenMapped = !viewable;
  if (viewable) {
    XSetInputFocus(connection_.display(), record->window, RevertToPointerRoot, CurrentTime);
    XFlush(connection_.display());
  }
}

void InputTranslator::NoteMapped(SurfaceId surface, bool mapped) {
  SurfaceRecord* record = surfaces_.Find(surface);
  if (record == nullptr) {
    return;
  }
  record->mapped = mapped;
  // Not asked at once: its round trip would come before the first paint, which the exposure
  // that follows the map brings; the next wait asks for it, after the program has painted.
  record->focusDue = mapped && record->focusWhenMapped;
}

void InputTranslator::RequestDueFocus() {
  for (auto& [surface, record] : surfaces_.all()) {
    if (record.focusDue) {
      record.focusDue = false;
      RequestFocus(surface);
    }
  }
}

void InputTranslator::Translate(XEvent& event, std::deque<InputEvent>& out) {
  SurfaceId surface = surfaces_.IdOf(event.xany.window);
  SurfaceRecord* record = surfaces_.Find(surface);
  // Keys reach the input method only while text input is on; its protocol messages always.
  bool offerToMethod = !IsKey(event) || (record != nullptr && record->textInput);
  if (offerToMethod && TextInput::Filter(event)) {
    return;
  }
  if (event.type == MappingNotify) {
    XRefreshKeyboardMapping(&event.xmapping);
    return;
  }
  // Follows every FocusIn of our windows; it names no window of its own.
  if (event.type == KeymapNotify) {
    fromElsewhere_.NoteKeysDown(event.xkeymap.key_vector, held_);
    return;
  }
  if (surface == 0) {
    return;
  }
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      TranslateKey(event.xkey, surface, out);
      break;
    case ButtonPress:
    case ButtonRelease: {
      InputEvent e = EventFor(
          event.type == ButtonPress ? InputKind::ButtonDown : InputKind::ButtonUp, surface);
      e.x = ToDevice(event.xbutton.x, connection_.pixelScale());
      e.y = ToDevice(event.xbutton.y, connection_.pixelScale());
      e.button = static_cast<int>(event.xbutton.button);
      e.modifiers = ModifiersOf(event.xbutton.state);
      e.time = static_cast<std::uint32_t>(event.xbutton.time);  // the server's clock
      out.push_back(e);
      break;
    }
    case MotionNotify: {
      InputEvent e = EventFor(InputKind::PointerMove, surface);
      e.x = ToDevice(event.xmotion.x, connection_.pixelScale());
      e.y = ToDevice(event.xmotion.y, connection_.pixelScale());
      e.modifiers = ModifiersOf(event.xmotion.state);
      out.push_back(e);
      break;
    }
    case kFocusInEvent:
      TranslateFocusIn(event.xfocus, surface, out);
      break;
    case kFocusOutEvent:
      TranslateFocusOut(event.xfocus, surface, out);
      break;
    case kExposeEvent:
      TranslateExpose(event.xexpose, surface, out);
      break;
    case MapNotify:
    case VisibilityNotify:
      NoteMapped(surface, true);
      break;
    case UnmapNotify:
      NoteMapped(surface, false);
      break;
    case ClientMessage:
      if (event.xclient.message_type == connection_.Intern("WM_PROTOCOLS") &&
          static_cast<Atom>(event.xclient.data.l[0]) == connection_.Intern("WM_DELETE_WINDOW")) {
        out.push_back(EventFor(InputKind::CloseRequest, surface));
      }
      break;
    default:
      break;
  }
}

}  // namespace tapcel::backend::x11
