// MessageBoxW: a modal dialog built from STATIC and BUTTON controls, sized to its text and
// centred on the screen. The caption is drawn as a bar at the top of the box itself, so it
// shows with or without a desktop window manager.
#include <algorithm>
#include <vector>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

// MessageBoxW packs the caption, text lines and type into a BoxRequest on its own stack and runs a
// modal dialog with the request's address as creation parameter. BoxProc stores that address at
// WM_INITDIALOG; Layout then measures the text, resizes the box, adds the controls and records
// captionHeight, which PaintCaption needs later. Buttons and Escape arrive as WM_COMMAND, and
// AnswerFor turns the id into the result, or into 0, which leaves the box open. The pointer stays
// valid because the modal call returns only after the dialog has ended.
constexpr int kMargin = 10;
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 24;
constexpr int kGap = 8;

struct BoxRequest {
  std::u16string caption;
  std::vector<std::u16string> lines;
  UINT type = 0;
  int captionHeight = 0;
};

// Starts with one empty line, so empty text still yields a row. CR LF counts as one break, and a
// trailing newline adds a blank row.
std::vector<std::u16string> SplitLines(const std::u16string& text) {
  std::vector<std::u16string> lines(1);
  for (char16_t c : text) {
    if (c == u'\n') {
      lines.emplace_back();
    } else if (c != u'\r') {
      lines.back() += c;
    }
  }
  return lines;
}

struct ButtonSpec {
  int id;
  const char16_t* label;
};

// The low four bits of type select the button set, so icon and default-button flags do not affect
// it. The first entry becomes the default button in Layout.
std::vector<ButtonSpec> ButtonsFor(UINT type) {
  switch (type & 0xF) {
    case MB_OKCANCEL:
      return {{IDOK, u"OK"}, {IDCANCEL, u"キャンセル"}};
    case MB_YESNO:
      return {{IDYES, u"はい"}, {IDNO, u"いいえ"}};
    default:
      return {{IDOK, u"OK"}};
  }
}

// A blank line is measured as one space, so it still has a height when all the lines are blank.
SIZE MeasureLine(HDC hdc, const std::u16string& line) {
  SIZE size{0, 0};
  GetTextExtentPoint32W(hdc, line.empty() ? u" " : line.c_str(),
                        line.empty() ? 1 : static_cast<int>(line.size()), &size);
  return size;
}

void Layout(HWND box, BoxRequest& request) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
  HDC hdc = CreateCompatibleDC(nullptr);
  // The text has to be measured in the font the controls receive below, or the lines could be cut
  // off.
  HGDIOBJ old = SelectObject(hdc, font);
  int textWidth = MeasureLine(hdc, request.caption).cx + 2 * kMargin;
  int lineHeight = 0;
  for (const auto& line : request.lines) {
    SIZE s = MeasureLine(hdc, line);
    textWidth = std::max<int>(textWidth, s.cx);
    lineHeight = std::max<int>(lineHeight, s.cy);
  }
  SelectObject(hdc, old);
  DeleteDC(hdc);
  std::vector<ButtonSpec> buttons = ButtonsFor(request.type);
  // The gap after the last button is taken off: two buttons need 2 * (64 + 8) - 8 = 136.
  int buttonsWidth = static_cast<int>(buttons.size()) * (kButtonWidth + kGap) - kGap;
  int width = std::max(textWidth, buttonsWidth) + 2 * kMargin;
  request.captionHeight = lineHeight + 6;
  int textTop = request.captionHeight + kMargin;
  int textHeight = lineHeight * static_cast<int>(request.lines.size());
  // With two lines of height 12, captionHeight is 18, textTop is 28 and height is 28 + 24 + 8 + 24
  // + 10 = 94. The buttons then start at 94 - 10 - 24 = 60, one gap below the text.
  int height = textTop + textHeight + kGap + kButtonHeight + kMargin;
  int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  MoveWindow(box, x, y, width, height, FALSE);

  HINSTANCE instance = GetModuleHandleW(nullptr);
  for (std::size_t i = 0; i < request.lines.size(); ++i) {
    HWND line = CreateWindowExW(0, u"STATIC", request.lines[i].c_str(),
                                WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, kMargin,
                                textTop + static_cast<int>(i) * lineHeight, width - 2 * kMargin,
                                lineHeight, box, nullptr, instance, nullptr);
    SendMessageW(line, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  int left = (width - buttonsWidth) / 2;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND button = CreateWindowExW(
        0, u"BUTTON", buttons[i].label, style, left + static_cast<int>(i) * (kButtonWidth + kGap),
        height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight, box,
        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(buttons[i].id)), instance, nullptr);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
}

void PaintCaption(HWND box, const BoxRequest& request) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(box, &ps);
  RECT client;
  GetClientRect(box, &client);
  // The order matters: the face colour fills the whole client area, the bar covers its top, and
  // the edge is drawn over both.
  FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT bar{0, 0, client.right, request.captionHeight};
  FillRect(hdc, &bar, GetSysColorBrush(COLOR_ACTIVECAPTION));
  DrawEdge(hdc, &client, EDGE_RAISED, BF_RECT);
  HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessageW(box, WM_GETFONT, 0, 0)));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
  RECT text{kMargin / 2, 0, client.right - kMargin / 2, request.captionHeight};
  DrawTextW(hdc, request.caption.c_str(), static_cast<int>(request.caption.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(hdc, old);
  EndPaint(box, &ps);
}

// Escape answers Cancel when there is such a button; in an OK-only box it answers OK.
int AnswerFor(UINT type, int command) {
  UINT buttons = type & 0xF;
  if (command == IDCANCEL && buttons == MB_OK) {
    return IDOK;
  }
  // A Yes/No box has no Cancel button, so 0 makes BoxProc ignore Escape.
  if (command == IDCANCEL && buttons == MB_YESNO) {
    return 0;
  }
  return command;
}

INT_PTR BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* request = reinterpret_cast<BoxRequest*>(GetWindowLongPtrW(box, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(box, DWLP_USER, lParam);
      // The local request was read before the store above, so lParam is used here instead.
      Layout(box, *reinterpret_cast<BoxRequest*>(lParam));
      return TRUE;
    case WM_PAINT:
      if (request == nullptr) {
        return FALSE;
      }
      PaintCaption(box, *request);
      return TRUE;
    case WM_COMMAND: {
      int answer = request == nullptr ? 0 : AnswerFor(request->type, LOWORD(wParam));
      if (answer != 0) {
        EndDialog(box, answer);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

int MessageBoxW(HWND hwnd, LPCWSTR text, LPCWSTR caption, UINT type) {
  BoxRequest request;
  request.caption = caption == nullptr ? u"エラー" : caption;
  request.lines = SplitLines(ToString(text));
  request.type = type;
  DialogTemplate box{};
  box.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
  box.caption = request.caption.c_str();
  box.pointSize = 9;
  box.fontFace = u"MS UI Gothic";
  // A provisional size; Layout replaces it once the text is measured.
  box.cx = 100;
  box.cy = 40;
  INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &box, hwnd, BoxProc,
                                           reinterpret_cast<LPARAM>(&request));
  // A negative result means the dialog failed, which callers see as 0.
  return result < 0 ? 0 : static_cast<int>(result);
}
