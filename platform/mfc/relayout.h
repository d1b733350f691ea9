// The device's resolution-aware relayout: a dialog's controls go back to the places its
// template gives them, converted from dialog units to pixels with the dialog's own font.
#pragma once

#include <vector>

#include "platform/user/user.h"

namespace DRA {

// Reads the template from the module and moves and sizes the dialog's child windows, in
// creation order, to the template's controls, in template order. FALSE when the template or
// the dialog is not there; a template without controls moves nothing and gives TRUE.
BOOL RelayoutDialog(HINSTANCE hInst, HWND hDlg, LPCWSTR iddTemplate);

}  // namespace DRA

namespace tapcel::mfc {

// The template's control rectangles in dialog units, in template order.
std::vector<RECT> TemplateControlRects(const DLGTEMPLATE& dialogTemplate);

}  // namespace tapcel::mfc
