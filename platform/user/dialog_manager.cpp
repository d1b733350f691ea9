// The dialog manager: dialog windows made from templates in dialog units, the modal loop,
// EndDialog, DefDlgProcW, and the keys IsDialogMessageW takes (Escape, Enter, Tab and
// Shift+Tab).
#include <algorithm>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

// What the dialog manager keeps for a dialog window, on the window.
struct DialogInfo : ControlData {
  HFONT font = nullptr;   // the template's font, given to the dialog and each control
  bool ownsFont = false;  // the font was made for this dialog and goes with it
  int baseX = 4;          // average character width, pixels
  int baseY = 8;          // character height, pixels
  int defaultId = 0;      // set by DM_SETDEFID; 0: the default push button answers DM_GETDEFID
  bool ended = false;     // EndDialog was called
  bool modal = false;     // run by DialogBoxParamW's loop, which destroys it once ended
  INT_PTR result = 0;     // what EndDialog was given
};

// Points to pixels at 96 dots per inch, the desktop's usual resolution.
LONG PointsToHeight(int points) {
  // Adding 36, half of 72, rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11, so
  // -11. The minus sign asks GDI for character height, not cell height.
  return -((points * 96 + 36) / 72);
}

constexpr char16_t kLatinLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Tells through owned whether the caller must delete the font. Both fallbacks hand out the stock
// system font with owned false, and that one is not the dialog's to delete.
HFONT CreateDialogFont(const DialogTemplate& dialog, bool* owned) {
  *owned = false;
  if ((dialog.style & DS_SETFONT) == 0 || dialog.pointSize <= 0) {
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  }
  LOGFONTW font{};
  font.lfHeight = PointsToHeight(dialog.pointSize);
  font.lfWeight = 400;
  std::u16string face = ToString(dialog.fontFace);
  // The face name field holds 32 units. Copying at most 31 into the zeroed structure keeps the
  // terminator.
  face.copy(font.lfFaceName, std::min<std::size_t>(face.size(), 31));
  HFONT created = CreateFontIndirectW(&font);
  if (created == nullptr) {
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  }
  *owned = true;
  return created;
}

// The platform's rule: the width is the extent of the 52 Latin letters over 26, halved and
// rounded; the height is the font's height.
void MeasureBaseUnits(HFONT font, int* baseX, int* baseY) {
  *baseX = 4;
  *baseY = 8;
  // A memory device context is enough for measuring. If there is none, the 4 and 8 set above
  // stand, and they make one dialog unit one pixel.
  HDC hdc = CreateCompatibleDC(nullptr);
  if (hdc == nullptr) {
    return;
  }
  HGDIOBJ old = SelectObject(hdc, font);
  SIZE extent{0, 0};
  TEXTMETRICW metrics{};
  // An extent of 338 gives 338 / 26 = 13, then (13 + 1) / 2 = 7 pixels.
  if (GetTextExtentPoint32W(hdc, kLatinLetters, 52, &extent) && extent.cx > 0) {
    *baseX = (extent.cx / 26 + 1) / 2;
  }
  if (GetTextMetricsW(hdc, &metrics) && metrics.tmHeight > 0) {
    *baseY = metrics.tmHeight;
  }
  // The font must be out of the context before anyone deletes it, so the old one goes back first.
  SelectObject(hdc, old);
  DeleteDC(hdc);
}

// Null for a dead window and for one whose control data is of another kind. It is also null while
// CreateWindowExW is still running for a dialog, because the data is attached afterwards.
DialogInfo* DialogOf(HWND hwnd) {
  Window* w = Lookup(hwnd);
  return w == nullptr ? nullptr : dynamic_cast<DialogInfo*>(w->control.get());
}

HWND FirstTabStop(HWND dialog) {
  return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

bool TakesTabStop(HWND hwnd) {
  Window* w = Lookup(hwnd);
  return w != nullptr && w->Visible() && w->Enabled() && (w->style & WS_TABSTOP) != 0;
}

// The direct child of dialog that holds hwnd.
HWND ChildHolding(HWND dialog, HWND hwnd) {
  // Climbs from a nested window, such as an edit inside a composite control, to the child that the
  // tab order knows. The dialog itself is not held by any of its children and gives null.
  for (Window* w = Lookup(hwnd); w != nullptr && w->IsChild(); w = Lookup(w->parent)) {
    if (w->parent == dialog) {
      return w->handle;
    }
  }
  return nullptr;
}

// Acts as a click on the button with this id. The command is sent even when no such control
// exists, with a null handle, so Escape works in a dialog without a Cancel button.
void SendCommand(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

int EnterCommand(HWND dialog, HWND focus, LRESULT focusCode) {
  if ((focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
    return GetDlgCtrlID(focus);  // a focused push button is the one Enter presses
  }
  LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
}

// True means the key is used up and must not be dispatched. False leaves it to the focused
// control.
bool HandleKeyDown(HWND dialog, MSG* msg) {
  HWND focus = msg->hwnd;
  // The control sees the key and the message itself, so it can claim some keys and leave others.
  LRESULT code = SendMessageW(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
  if ((code & DLGC_WANTALLKEYS) != 0) {
    return false;
  }
  switch (msg->wParam) {
    case VK_TAB: {
      if ((code & DLGC_WANTTAB) != 0) {
        return false;
      }
      HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0);
      if (next != nullptr) {
        SetFocus(next);
        // Tabbing into a text control selects all its text: in an edit with 5 characters the
        // anchor goes to 0 and the caret to 5, so typing replaces the old value.
        if ((SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
          SendMessageW(next, EM_SETSEL, 0, -1);
        }
      }
      return true;
    }
    case VK_ESCAPE:
      SendCommand(dialog, IDCANCEL);
      return true;
    case VK_RETURN:
      SendCommand(dialog, EnterCommand(dialog, focus, code));
      return true;
    default:
      return false;
  }
}

bool IsNavigationChar(WPARAM ch) {
  return ch == u'\t' || ch == u'\r' || ch == 0x1b;
}

// Converts the edges, not the size, so that controls which touch in dialog units also touch in
// pixels. With baseX 7, x 5 and cx 5 give left 8 and right 17, a width of 9, although 5 units
// alone would be 8. A neighbour at x 10 starts at 17 too.
RECT ToPixels(const DialogInfo& info, int x, int y, int cx, int cy) {
  return RECT{x * info.baseX / 4, y * info.baseY / 8, (x + cx) * info.baseX / 4,
              (y + cy) * info.baseY / 8};
}

bool CreateControls(HWND dialog, const DialogTemplate& t, const DialogInfo& info,
                    HINSTANCE instance) {
  for (const DialogControl& c : t.controls) {
    RECT r = ToPixels(info, c.x, c.y, c.cx, c.cy);
    // For a child window the menu argument carries the control id, which GetDlgItem later matches.
    HWND control = CreateWindowExW(c.exStyle, c.className, c.text, c.style | WS_CHILD, r.left,
                                   r.top, r.right - r.left, r.bottom - r.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<std::intptr_t>(c.id)),
                                   instance, nullptr);
    // Creating a control can run handlers that destroy the dialog, so it is looked up again each
    // time. On failure the caller destroys the dialog.
    if (control == nullptr || Lookup(dialog) == nullptr) {
      return false;
    }
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(info.font), FALSE);
  }
  return true;
}

// Sets the focus a dialog starts with: kept until the dialog is shown and activated.
void SetInitialFocus(HWND dialog, HWND control) {
  Window* w = Lookup(dialog);
  if (w == nullptr || control == nullptr) {
    return;
  }
  // RestoreFocus picks this up when the dialog is activated.
  w->lastFocus = control;
  // A dialog that is already active may get no further activation message, so the focus moves now.
  if (State().active == dialog) {
    SetFocus(control);
  }
}

// Builds the dialog in a fixed order: font and base units, hidden window, dialog data, procedure,
// controls, WM_INITDIALOG, focus, show. The units must come before any rectangle is converted.
// Handlers may destroy the dialog on the way, which gives null.
HWND CreateFromTemplate(HINSTANCE instance, LPCDLGTEMPLATEW t, HWND owner, DLGPROC proc,
                        LPARAM param, bool forceVisible) {
  if (t == nullptr) {
    return nullptr;
  }
  DialogInfo info;
  info.font = CreateDialogFont(*t, &info.ownsFont);
  MeasureBaseUnits(info.font, &info.baseX, &info.baseY);
  info.modal = forceVisible;
  RECT r = ToPixels(info, t->x, t->y, t->cx, t->cy);
  // Kept hidden until the controls exist and WM_INITDIALOG has filled them, so that no half-built
  // dialog is seen.
  DWORD style = t->style & ~static_cast<DWORD>(WS_VISIBLE);
  HWND dialog = CreateWindowExW(t->exStyle, t->className != nullptr ? t->className : u"#32770",
                                t->caption, style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, owner, nullptr, instance, nullptr);
  if (dialog == nullptr) {
    // No window carries the font yet, so WM_NCDESTROY cannot release it and it must go here.
    if (info.ownsFont) {
      DeleteObject(info.font);
    }
    return nullptr;
  }
  // The window gets its own copy, and that copy now owns the font. The local one only lends its
  // handle and units to the steps below.
  Lookup(dialog)->control = std::make_unique<DialogInfo>(info);
  // Stored before the controls are made, so the procedure can receive messages that they send
  // while being created, ahead of WM_INITDIALOG.
  SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(info.font), FALSE);
  if (!CreateControls(dialog, *t, info, instance)) {
    DestroyWindow(dialog);
    return nullptr;
  }
  HWND first = FirstTabStop(dialog);
  LRESULT wantsFocus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (Lookup(dialog) == nullptr) {
    return nullptr;
  }
  if (wantsFocus != 0) {
    // The first tab stop is searched again because the handler may have hidden, disabled or added
    // controls. A zero answer means the procedure has placed the focus itself.
    SetInitialFocus(dialog, FirstTabStop(dialog));
  }
  if ((t->style & WS_VISIBLE) != 0 || forceVisible) {
    ShowWindow(dialog, SW_SHOW);
  }
  return Lookup(dialog) == nullptr ? nullptr : dialog;
}

// Runs a nested message loop until the dialog is ended or destroyed, or the thread is told to
// quit. Returns EndDialog's value, -1 when the dialog could not be created, and 0 otherwise.
INT_PTR RunModal(HINSTANCE instance, LPCDLGTEMPLATEW t, HWND owner, DLGPROC proc, LPARAM param) {
  // The owner may be given as a child control; it is the top-level window around it that gets
  // disabled.
  Window* ownerTop = TopLevelOf(Lookup(owner));
  HWND ownerHandle = ownerTop == nullptr ? nullptr : ownerTop->handle;
  // Remembers whether this call did the disabling. An owner that was already disabled, by an outer
  // modal dialog for example, stays so afterwards.
  bool disabledOwner = ownerHandle != nullptr && IsWindowEnabled(ownerHandle);
  if (disabledOwner) {
    EnableWindow(ownerHandle, FALSE);
  }
  HWND dialog = CreateFromTemplate(instance, t, ownerHandle, proc, param, true);
  INT_PTR result = dialog == nullptr ? -1 : 0;
  // A dialog that a handler destroys without ending it answers 0.
  for (DialogInfo* info = DialogOf(dialog); info != nullptr; info = DialogOf(dialog)) {
    if (info->ended) {
      result = info->result;
      break;
    }
    MSG msg;
    // No window filter: the thread's other windows must keep getting their messages while the
    // dialog is up.
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
      break;
    }
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // The owner comes back before the dialog goes, so that it takes the activation.
  if (disabledOwner && Lookup(ownerHandle) != nullptr) {
    EnableWindow(ownerHandle, TRUE);
  }
  if (Lookup(dialog) != nullptr) {
    DestroyWindow(dialog);
  }
  return result;
}

// The locked resource is used in place as the template. A null result ends at CreateFromTemplate's
// first check: CreateDialogParamW then returns null and DialogBoxParamW -1.
LPCDLGTEMPLATEW FindTemplate(HINSTANCE instance, LPCWSTR name) {
  HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
  return static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(instance, resource)));
}

// For these messages the procedure's return value is the answer itself, such as the brush for a
// control's background. For the others it only says whether the message was handled.
bool ResultIsReturnValue(UINT message) {
  return message == WM_INITDIALOG || (message >= WM_CTLCOLOREDIT && message <= WM_CTLCOLORSTATIC);
}

void RestoreFocus(HWND dialog) {
  Window* w = Lookup(dialog);
  if (w == nullptr) {
    return;
  }
  // The remembered control may be gone or never set. Then the first tab stop is used, and failing
  // that the dialog.
  HWND target = IsChild(dialog, w->lastFocus) ? w->lastFocus : FirstTabStop(dialog);
  SetFocus(target != nullptr ? target : dialog);
}

LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Reached only when there is no dialog procedure; the nonzero answer lets CreateFromTemplate
      // focus the first tab stop.
      return TRUE;
    case WM_CLOSE:
      // Closing is turned into the Cancel command, so the procedure decides what happens. Nothing
      // is destroyed here.
      SendCommand(dialog, IDCANCEL);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        RestoreFocus(dialog);
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(dialog);
      return 0;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(dialog, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case DM_GETDEFID: {
      DialogInfo* info = DialogOf(dialog);
      // An id set by DM_SETDEFID wins over the search for a child that reports itself as the
      // default button. Setting 0 brings the search back.
      if (info != nullptr && info->defaultId != 0) {
        return MAKELONG(info->defaultId, DC_HASDEFID);
      }
      for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
           child = GetWindow(child, GW_HWNDNEXT)) {
        if ((SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
          return MAKELONG(GetDlgCtrlID(child), DC_HASDEFID);
        }
      }
      // With no default push button the platform names IDOK, which Enter then sends.
      return MAKELONG(IDOK, DC_HASDEFID);
    }
    case DM_SETDEFID:
      if (DialogInfo* info = DialogOf(dialog)) {
        info->defaultId = static_cast<int>(wParam);
      }
      return TRUE;
    case WM_NEXTDLGCTL: {
      // The low word of lParam chooses the meaning of wParam: nonzero makes it the handle of the
      // control to focus, zero makes it a direction, where nonzero means backwards.
      HWND next = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                      : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (next != nullptr) {
        SetFocus(next);
      }
      return 0;
    }
    case WM_NCDESTROY:
      // The rest of the dialog's data goes with its window; the font is a GDI object.
      if (DialogInfo* info = DialogOf(dialog); info != nullptr && info->ownsFont) {
        DeleteObject(info->font);
        info->ownsFont = false;
      }
      return 0;
    default:
      return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

}  // namespace

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM param) {
  // Not forced visible, so it shows at once only if the template has WS_VISIBLE. The caller's own
  // loop must pass messages to IsDialogMessageW for the keys to work.
  return CreateFromTemplate(instance, dialogTemplate, owner, proc, param, false);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM param) {
  return CreateFromTemplate(instance, FindTemplate(instance, templateName), owner, proc, param,
                            false);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM param) {
  return RunModal(instance, dialogTemplate, owner, proc, param);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM param) {
  return RunModal(instance, FindTemplate(instance, templateName), owner, proc, param);
}

// Only records the end and the result; the window still exists on return, so the calling handler
// can go on using it. False for a window without dialog data.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogInfo* info = DialogOf(dialog);
  if (info == nullptr) {
    return FALSE;
  }
  info->ended = true;
  info->result = result;
  // A modeless dialog is hidden here; a modal one goes when its loop sees the flag.
  if (!info->modal) {
    ShowWindow(dialog, SW_HIDE);
  }
  return TRUE;
}

// The dialog procedure goes first, and what it leaves unhandled gets the default behaviour.
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Lookup(dialog) == nullptr) {
    return 0;
  }
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
  if (proc != nullptr) {
    // Cleared so that a procedure which handles the message without setting a result answers 0,
    // not the value left by an earlier message.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(dialog, message, wParam, lParam);
    // The procedure may have destroyed the dialog, and then its result slot can no longer be read.
    if (Lookup(dialog) == nullptr) {
      return handled;
    }
    // WM_NCDESTROY goes on to the default handling whatever the procedure says, because the
    // dialog's font is deleted there.
    if (handled != 0 && message != WM_NCDESTROY) {
      return ResultIsReturnValue(message) ? handled : GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
    }
    // A zero from the procedure must reach CreateFromTemplate as it is; the default TRUE would
    // move the focus the procedure has set.
    if (message == WM_INITDIALOG) {
      return FALSE;
    }
  }
  return DefaultDialogHandling(dialog, message, wParam, lParam);
}

// TRUE means the message has been fully dealt with, dispatch included, so the caller must not
// translate or dispatch it again. Messages for windows outside the dialog are left to the caller.
BOOL IsDialogMessageW(HWND dialog, MSG* msg) {
  if (msg == nullptr || Lookup(dialog) == nullptr ||
      (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) {
    return FALSE;
  }
  if (msg->message == WM_KEYDOWN && HandleKeyDown(dialog, msg)) {
    return TRUE;
  }
  if (msg->message == WM_CHAR && IsNavigationChar(msg->wParam)) {
    // Asks the control again, since one that wants all keys, or Tab, must also get the character.
    // Otherwise the character is dropped.
    LRESULT code = SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, 0);
    bool wanted =
        (code & DLGC_WANTALLKEYS) != 0 || (msg->wParam == u'\t' && (code & DLGC_WANTTAB) != 0);
    if (!wanted) {
      return TRUE;  // the key already acted
    }
  }
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  Window* d = Lookup(dialog);
  if (d == nullptr) {
    return nullptr;
  }
  std::vector<HWND> stops;
  for (HWND child : d->children) {
    if (TakesTabStop(child)) {
      stops.push_back(child);
    }
  }
  if (stops.empty()) {
    return nullptr;
  }
  HWND from = ChildHolding(dialog, control);
  auto it = std::find(d->children.begin(), d->children.end(), from);
  if (from == nullptr || it == d->children.end()) {
    // With no current child the search starts from an end: the last stop going backwards, the
    // first going forwards.
    return previous ? stops.back() : stops.front();
  }
  // Walk the children in tab order from the current one, wrapping, to the next tab stop.
  std::size_t count = d->children.size();
  std::size_t index = static_cast<std::size_t>(it - d->children.begin());
  // The last step comes back to the starting child, so a lone tab stop finds itself. Adding count
  // keeps the unsigned index from going below zero: with 4 children, one step back from index 0 is
  // (0 + 4 - 1) % 4 = 3.
  for (std::size_t step = 1; step <= count; ++step) {
    std::size_t i = previous ? (index + count - step) % count : (index + step) % count;
    if (TakesTabStop(d->children[i])) {
      return d->children[i];
    }
  }
  return from;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  DialogInfo* info = DialogOf(dialog);
  if (info == nullptr || rect == nullptr) {
    return FALSE;
  }
  // ToPixels takes a size and adds it back to the origin, so each edge is converted by itself,
  // just as for the dialog's controls.
  RECT units = *rect;
  *rect =
      ToPixels(*info, units.left, units.top, units.right - units.left, units.bottom - units.top);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  int baseX = 4;
  int baseY = 8;
  // Measured on the system font, so it holds for dialogs without a font of their own;
  // MapDialogRect uses the units of a particular dialog. Width is in the low word, height in the
  // high word.
  MeasureBaseUnits(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), &baseX, &baseY);
  return MAKELONG(baseX, baseY);
}
