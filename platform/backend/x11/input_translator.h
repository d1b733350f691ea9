// X events into the backend's input events: keys with their virtual-key codes and auto-repeat,
// typed text, the pointer, focus as activation, exposure and close requests.
#pragma once

#include "platform/backend/x11/xlib.h"

#include <bitset>
#include <deque>

#include "platform/backend/backend.h"
#include "platform/backend/x11/connection.h"
#include "platform/backend/x11/keys_from_elsewhere.h"
#include "platform/backend/x11/surface_table.h"
#include "platform/backend/x11/text_input.h"

namespace tapcel::backend::x11 {

class InputTranslator {
 public:
  InputTranslator(Connection& connection, SurfaceTable& surfaces, TextInput& textInput);

  // Appends what one X event means for the program (often nothing).
  void Translate(XEvent& event, std::deque<InputEvent>& out);

  // Gives the surface's window the focus now, or once it is mapped (before that the server
  // refuses it).
  void RequestFocus(SurfaceId surface);
  // Makes the focus requests of windows mapped since the last wait.
  void RequestDueFocus();

 private:
  void TranslateKey(XKeyEvent& key, SurfaceId surface, std::deque<InputEvent>& out);
  void TranslateFocusIn(const XFocusChangeEvent& focus, SurfaceId surface,
                        std::deque<InputEvent>& out);
  void TranslateFocusOut(const XFocusChangeEvent& focus, SurfaceId surface,
                         std::deque<InputEvent>& out);
  void TranslateExpose(const XExposeEvent& expose, SurfaceId surface, std::deque<InputEvent>& out);
  void NoteMapped(SurfaceId surface, bool mapped);
  bool FocusIsOurs();
  int VirtualKeyOf(const XKeyEvent& key);

  Connection& connection_;
  SurfaceTable& surfaces_;
  TextInput& textInput_;
  std::bitset<256> held_;  // keycodes pressed and not yet released: the next press repeats
  KeysFromElsewhere fromElsewhere_;
  SurfaceId focused_ = 0;  // the surface that last reported FocusIn, 0 after FocusOut
};

}  // namespace tapcel::backend::x11
