// Dialog windows: creation from a template, the modal loop, EndDialog and DefDlgProcW.
#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

// Converts both edges instead of the size, so that neighbours still meet after the division. With
// a base width of 6, a control at 5 with width 5 runs from 7 to 15, and one starting at 10 also
// begins at 15.
RECT ToPixels(const DialogInfo& info, int x, int y, int cx, int cy) {
  return RECT{x * info.baseX / 4, y * info.baseY / 8, (x + cx) * info.baseX / 4,
              (y + cy) * info.baseY / 8};
}

// Stops at the first control that cannot be made; the caller then destroys the dialog and with it
// the controls already created. The dialog is looked up each time because it may go away while a
// control is being created.
bool CreateControls(HWND dialog, const DialogTemplate& t, const DialogInfo& info,
                    HINSTANCE instance) {
  for (const DialogControl& c : t.controls) {
    RECT r = ToPixels(info, c.x, c.y, c.cx, c.cy);
    HWND control = CreateWindowExW(c.exStyle, c.className, c.text, c.style | WS_CHILD, r.left,
                                   r.top, r.right - r.left, r.bottom - r.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<std::intptr_t>(c.id)),
                                   instance, nullptr);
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
  // RestoreFocus reads this when WM_ACTIVATE arrives. A dialog that is already active may get no
  // such message, so there the focus is set at once.
  w->lastFocus = control;
  if (State().active == dialog) {
    SetFocus(control);
  }
}

// The dialog is built hidden and shown only after WM_INITDIALOG, so its unfilled state is not
// seen. forceVisible also marks it as modal, which decides how EndDialog treats it. Null means
// that no dialog is left, including one destroyed by its own procedure on the way.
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
  DWORD style = t->style & ~static_cast<DWORD>(WS_VISIBLE);
  HWND dialog = CreateWindowExW(t->exStyle, t->className != nullptr ? t->className : u"#32770",
                                t->caption, style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, owner, nullptr, instance, nullptr);
  if (dialog == nullptr) {
    // Until the info is stored in State().dialogs, the font has to be freed here; after that
    // WM_NCDESTROY frees it.
    if (info.ownsFont) {
      DeleteObject(info.font);
    }
    return nullptr;
  }
  State().dialogs[dialog] = info;
  // Set only now, so the dialog procedure does not see the messages sent during CreateWindowExW.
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
    // The first tab stop is searched for again, since WM_INITDIALOG may have disabled or hidden
    // the earlier one.
    SetInitialFocus(dialog, FirstTabStop(dialog));
  }
  if ((t->style & WS_VISIBLE) != 0 || forceVisible) {
    ShowWindow(dialog, SW_SHOW);
  }
  return Lookup(dialog) == nullptr ? nullptr : dialog;
}

// Runs its own message loop until EndDialog marks the dialog, the dialog disappears or WM_QUIT
// arrives. The owner is raised to its top-level window, and it is enabled again only if this call
// disabled it, so nested dialogs leave an outer one's owner disabled.
INT_PTR RunModal(HINSTANCE instance, LPCDLGTEMPLATEW t, HWND owner, DLGPROC proc, LPARAM param) {
  Window* ownerTop = TopLevelOf(Lookup(owner));
  HWND ownerHandle = ownerTop == nullptr ? nullptr : ownerTop->handle;
  bool disabledOwner = ownerHandle != nullptr && IsWindowEnabled(ownerHandle);
  if (disabledOwner) {
    EnableWindow(ownerHandle, FALSE);
  }
  HWND dialog = CreateFromTemplate(instance, t, ownerHandle, proc, param, true);
  // The result is -1 when no dialog came into being, and stays 0 when it goes away without
  // EndDialog.
  INT_PTR result = dialog == nullptr ? -1 : 0;
  bool ended = false;
  while (!ended && Lookup(dialog) != nullptr) {
    // EndDialog may already have been called in WM_INITDIALOG; without this test the loop would
    // first wait for a message.
    if (DialogInfo* info = DialogOf(dialog); info != nullptr && info->ended) {
      result = info->result;
      break;
    }
    MSG msg;
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
      break;
    }
    // The dialog keys, such as Tab, Enter and Escape, are taken here before the focused control
    // can see them.
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // The info is fetched anew, because handling the message may have destroyed the dialog and
    // erased its entry.
    if (DialogInfo* info = DialogOf(dialog); info != nullptr && info->ended) {
      result = info->result;
      ended = true;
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

// The resource data is used directly as a DialogTemplate, so it has to be that plain struct. A
// null result makes CreateFromTemplate give up.
LPCDLGTEMPLATEW FindTemplate(HINSTANCE instance, LPCWSTR name) {
  HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
  return static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(instance, resource)));
}

// For these messages the procedure's return value is itself the answer, a brush or the focus
// choice, and DWLP_MSGRESULT is not read.
bool ResultIsReturnValue(UINT message) {
  return message == WM_INITDIALOG || (message >= WM_CTLCOLOREDIT && message <= WM_CTLCOLORSTATIC);
}

// Prefers the control that last had the focus, if it is still a child of the dialog, then the
// first tab stop, then the dialog itself.
void RestoreFocus(HWND dialog) {
  Window* w = Lookup(dialog);
  if (w == nullptr) {
    return;
  }
  HWND target = IsChild(dialog, w->lastFocus) ? w->lastFocus : FirstTabStop(dialog);
  SetFocus(target != nullptr ? target : dialog);
}

LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_CLOSE:
      // Closing becomes a press of Cancel and destroys nothing here; the dialog procedure decides
      // whether to call EndDialog.
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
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
      // An id set with DM_SETDEFID wins; otherwise the first child that calls itself a default
      // push button does. The id is in the low word and DC_HASDEFID in the high one, so IDOK gives
      // 0x534B0001, and 0 means there is none.
      DialogInfo* info = DialogOf(dialog);
      if (info != nullptr && info->defaultId != 0) {
        return MAKELONG(info->defaultId, DC_HASDEFID);
      }
      for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
           child = GetWindow(child, GW_HWNDNEXT)) {
        if ((SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
          return MAKELONG(GetDlgCtrlID(child), DC_HASDEFID);
        }
      }
      return 0;
    }
    case DM_SETDEFID:
      if (DialogInfo* info = DialogOf(dialog)) {
        info->defaultId = static_cast<int>(wParam);
      }
      return TRUE;
    case WM_NEXTDLGCTL: {
      // With a nonzero low word in lParam, wParam is the control to go to; otherwise wParam is the
      // direction, nonzero for backwards.
      HWND next = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                      : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (next != nullptr) {
        SetFocus(next);
      }
      return 0;
    }
    case WM_NCDESTROY: {
      // The end of the dialog's info: an owned font is deleted while the entry that names it still
      // exists, then the entry goes.
      auto& dialogs = State().dialogs;
      auto it = dialogs.find(dialog);
      if (it != dialogs.end()) {
        if (it->second.ownsFont) {
          DeleteObject(it->second.font);
        }
        dialogs.erase(it);
      }
      return 0;
    }
    default:
      return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

}  // namespace

namespace tapcel::user {

// The pointer leads into the map and dies with the entry, so it must not be kept across a message
// that could destroy the dialog.
DialogInfo* DialogOf(HWND hwnd) {
  auto& dialogs = State().dialogs;
  auto it = dialogs.find(hwnd);
  return it == dialogs.end() ? nullptr : &it->second;
}

// With no control to start from, the search begins at the front of the tab order.
HWND FirstTabStop(HWND dialog) {
  return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

}  // namespace tapcel::user

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM param) {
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

// Only records the result and destroys nothing, so it can be called from inside the dialog
// procedure. For a modal dialog, RunModal picks the result up after the current message. FALSE
// means the handle has no dialog info.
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

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Lookup(dialog) == nullptr) {
    return 0;
  }
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
  if (proc != nullptr) {
    // Cleared first, so a procedure that returns TRUE without setting a result answers 0 and not
    // the value of an earlier message.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(dialog, message, wParam, lParam);
    // The procedure may have destroyed the dialog, and then its window bytes can no longer be
    // read.
    if (Lookup(dialog) == nullptr) {
      return handled;
    }
    // WM_NCDESTROY goes on to the default handling whatever the procedure answers, or the font and
    // the info would stay behind.
    if (handled != 0 && message != WM_NCDESTROY) {
      return ResultIsReturnValue(message) ? handled : GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
    }
    // FALSE here means the procedure set the focus itself. The default handling would answer TRUE
    // and make CreateFromTemplate move it.
    if (message == WM_INITDIALOG) {
      return FALSE;
    }
  }
  return DefaultDialogHandling(dialog, message, wParam, lParam);
}
