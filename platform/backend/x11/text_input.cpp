#include "platform/backend/x11/text_input.h"

#include "platform/backend/x11/xlib.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>

#include "platform/backend/x11/keymap.h"
#include "platform/backend/x11/utf.h"

namespace tapcel::backend::x11 {
namespace {

bool IsUtf8Ctype(const char* name) {
  return name != nullptr && (std::strstr(name, "UTF-8") || std::strstr(name, "utf8") ||
                             std::strstr(name, "UTF8") || std::strstr(name, "utf-8"));
}

// Xlib binds an input method to the C library's LC_CTYPE at the time it is opened. The programs
// never set a locale, so the method is opened under a UTF-8 ctype (the user's, else C.UTF-8)
// and the process's own locale is put back at once.
XIM OpenUnderUtf8Ctype(Display* display) {
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  const char* chosen = std::setlocale(LC_CTYPE, "");
  if (!IsUtf8Ctype(chosen)) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  XIM method = nullptr;
  if (XSupportsLocale()) {
    XSetLocaleModifiers("");
    method = XOpenIM(display, nullptr, nullptr, nullptr);
    if (method == nullptr) {
      // No input method server answers: Xlib's local method still composes and gives text.
      XSetLocaleModifiers("@im=none");
      method = XOpenIM(display, nullptr, nullptr, nullptr);
    }
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return method;
}

XIMStyle ChooseStyle(XIM method) {
  XIMStyles* styles = nullptr;
  if (XGetIMValues(method, XNQueryInputStyle, &styles, nullptr) != nullptr || styles == nullptr) {
    return 0;
  }
  XIMStyle chosen = 0;
  for (XIMStyle wanted :
       {XIMStyle{XIMPreeditNothing | XIMStatusNothing}, XIMStyle{XIMPreeditNone | XIMStatusNone}}) {
    for (unsigned short i = 0; i < styles->count_styles && chosen == 0; ++i) {
      if (styles->supported_styles[i] == wanted) {
        chosen = wanted;
      }
    }
  }
  XFree(styles);
  return chosen;
}

std::u16string TextOfKeysym(KeySym keysym) {
  std::u16string text;
  if (std::uint32_t cp = CodePointForKeysym(keysym); cp != 0) {
    AppendUtf16(text, cp);
  }
  return text;
}

}  // namespace

bool TextInput::Open() {
  if (!opened_) {
    opened_ = true;
    method_ = OpenUnderUtf8Ctype(connection_.display());
    if (method_ != nullptr) {
      style_ = ChooseStyle(method_);
    }
  }
  return method_ != nullptr && style_ != 0;
}

TextInput::~TextInput() {
  if (method_ != nullptr) {
    XCloseIM(method_);
  }
}

XIC TextInput::CreateContext(Window window, long& extraEventMask) {
  extraEventMask = 0;
  if (!Open()) {
    return nullptr;
  }
  XIC context = XCreateIC(method_, XNInputStyle, style_, XNClientWindow, window, XNFocusWindow,
                          window, nullptr);
  if (context != nullptr) {
    XGetICValues(context, XNFilterEvents, &extraEventMask, nullptr);
  }
  return context;
}

void TextInput::DestroyContext(XIC context) {
  if (context != nullptr) {
    XDestroyIC(context);
  }
}

void TextInput::SetActive(XIC context, bool active) {
  if (context == nullptr) {
    return;
  }
  if (active) {
    XSetICFocus(context);
  } else {
    XUnsetICFocus(context);
  }
}

bool TextInput::Filter(XEvent& event) {
  return XFilterEvent(&event, None) == True;
}

std::u16string TextInput::TextOf(XIC context, XKeyEvent& key) {
  if (context == nullptr) {
    char buffer[64];
    KeySym keysym = NoSymbol;
    int length = XLookupString(&key, buffer, sizeof buffer, &keysym, nullptr);
    // Control characters (Ctrl+letter, Return, BackSpace) come only as bytes; other text is
    // taken from the keysym, since the bytes follow the locale.
    if (length == 1 && static_cast<unsigned char>(buffer[0]) < 0x20) {
      return std::u16string(1, static_cast<char16_t>(buffer[0]));
    }
    return TextOfKeysym(keysym);
  }
  std::string buffer(64, '\0');
  KeySym keysym = NoSymbol;
  Status status = 0;
  int length = Xutf8LookupString(context, &key, buffer.data(), static_cast<int>(buffer.size()),
                                 &keysym, &status);
  if (status == XBufferOverflow) {
    buffer.resize(static_cast<std::size_t>(length));
    length = Xutf8LookupString(context, &key, buffer.data(), static_cast<int>(buffer.size()),
                               &keysym, &status);
  }
  if (status == XLookupChars || status == XLookupBoth) {
    return Utf16FromUtf8(buffer.substr(0, static_cast<std::size_t>(std::max(length, 0))));
  }
  return status == XLookupKeySym ? TextOfKeysym(keysym) : std::u16string();
}

}  // namespace tapcel::backend::x11
