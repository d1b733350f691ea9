// Typed text through the X input method: an input context per window, given the keys only while
// the layer has text input on for that window. At every other time keys stay raw, so an input
// method never swallows the launcher's digits or its kana-key sequence.
#pragma once

#include "platform/backend/x11/xlib.h"

#include <string>

#include "platform/backend/x11/connection.h"

namespace tapcel::backend::x11 {

class TextInput {
 public:
  // The input method named by XMODIFIERS, else Xlib's local one, opened at the first context.
  explicit TextInput(Connection& connection) : connection_(connection) {}
  ~TextInput();

  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // A context for the window (null without any input method) and the events it needs the
  // window to select.
  XIC CreateContext(Window window, long& extraEventMask);
  void DestroyContext(XIC context);
  void SetActive(XIC context, bool active);

  // Whether the input method consumed the event (a key into a composition, its own protocol).
  static bool Filter(XEvent& event);

  // The text of a key press: through the context when one is active, else from the keysym alone.
  std::u16string TextOf(XIC context, XKeyEvent& key);

 private:
  bool Open();

  Connection& connection_;
  bool opened_ = false;
  XIM method_ = nullptr;
  XIMStyle style_ = 0;
};

}  // namespace tapcel::backend::x11
