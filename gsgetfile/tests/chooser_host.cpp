// A stand-in for the settings editor's picker: loads gsgetfile.so by path, optionally shows a
// window of its own as the owner (focused), calls the export with a record like the editor's,
// and reports on standard output:
//   owner 0x<id>        when it made an owner window, before the call
//   result <n>          the export's result
//   path <utf-8>        the buffer's text when the result is 1
//   buffer intact|written-past|touched   whether anything was written after the path (or,
//                       for a result other than 1, anywhere in the buffer)
//   locale kept|changed whether the host's own locale is the same after the call
// With --calls N the module is loaded, called and released N times, as the editor does on each
// browse; each call reports its own result, path and buffer lines.
// Usage: chooser_host MODULE [--title T] [--folder F] [--max N] [--owner] [--calls N]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gsgetfile/record_rules.h"
#include "platform/commdlg/commdlg.h"

namespace {

constexpr char16_t kUntouched = 0xABCD;
constexpr std::size_t kGuard = 64;

using PickFunction = int (*)(OPENFILENAMEW*);

std::u16string Utf16(const std::string& utf8) {
  return tapcel::gsgetfile::Utf16FromFileName(utf8.c_str()).value_or(u"");
}

std::string Utf8(const char16_t* text) {
  return tapcel::gsgetfile::Utf8FromRecordText(text).value_or("?");
}

Window ShowFocusedOwner(Display* display) {
  Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 240, 294, 0, 0, 0xFFFFFF);
  long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
  XStoreName(display, window, "gsgetfile owner");
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  for (XEvent event; XNextEvent(display, &event) == 0 && event.type != MapNotify;) {
  }
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);
  return window;
}

const char* BufferState(const std::vector<char16_t>& buffer, DWORD maxFile, int result) {
  std::size_t from = result == 1 ? std::u16string_view(buffer.data()).size() + 1 : 1;
  if (result != 1 && buffer[0] != u'\0') {
    return "touched";
  }
  for (std::size_t i = from; i < buffer.size(); ++i) {
    if (buffer[i] != kUntouched) {
      return i >= maxFile ? "written-past" : "touched";
    }
  }
  return "intact";
}

struct Request {
  std::u16string title;
  std::u16string folder;
  DWORD maxFile;
  bool withOwner;
};

// One browse: the module loaded, its export called with a record like the editor's, released.
bool CallOnce(const char* modulePath, const Request& request) {
  void* module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
  auto pick = module == nullptr
                  ? nullptr
                  : reinterpret_cast<PickFunction>(dlsym(module, "gsGetOpenFileName"));
  if (pick == nullptr) {
    std::fprintf(stderr, "cannot load the export: %s\n", dlerror());
    return false;
  }
  static const char16_t filter[] = u"すべてのﾌｧｲﾙ (*.*)\0*.*\0";
  std::vector<char16_t> buffer(request.maxFile + kGuard, kUntouched);
  buffer[0] = u'\0';
  OPENFILENAMEW record{};
  record.lStructSize = OPENFILENAME_SIZE_DEVICE;
  record.hwndOwner = request.withOwner ? reinterpret_cast<HWND>(1) : nullptr;
  record.lpstrFilter = filter;
  record.lpstrFile = buffer.data();
  record.nMaxFile = request.maxFile;
  record.lpstrInitialDir = request.folder.c_str();
  record.lpstrTitle = request.title.c_str();
  record.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
  std::string localeBefore = std::setlocale(LC_ALL, nullptr);
  int result = pick(&record);
  bool localeKept = localeBefore == std::setlocale(LC_ALL, nullptr);
  dlclose(module);
  std::printf("result %d\n", result);
  if (result == 1) {
    std::printf("path %s\n", Utf8(buffer.data()).c_str());
  }
  std::printf("buffer %s\n", BufferState(buffer, request.maxFile, result));
  std::printf("locale %s\n", localeKept ? "kept" : "changed");
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: chooser_host MODULE [--title T] [--folder F] [--max N] [--owner] "
                 "[--calls N]\n");
    return 2;
  }
  std::u16string title = u"プログラムを選択する...";
  std::u16string folder;
  DWORD maxFile = 100;
  bool withOwner = false;
  int calls = 1;
  for (int i = 2; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--owner") {
      withOwner = true;
    } else if (i + 1 < argc && option == "--title") {
      title = Utf16(argv[++i]);
    } else if (i + 1 < argc && option == "--folder") {
      folder = Utf16(argv[++i]);
    } else if (i + 1 < argc && option == "--max") {
      maxFile = static_cast<DWORD>(std::atoi(argv[++i]));
    } else if (i + 1 < argc && option == "--calls") {
      calls = std::atoi(argv[++i]);
    }
  }
  Display* display = withOwner ? XOpenDisplay(nullptr) : nullptr;
  if (display != nullptr) {
    std::printf("owner 0x%lx\n", ShowFocusedOwner(display));
    std::fflush(stdout);
  }
  Request request{title, folder, maxFile, withOwner};
  for (int call = 0; call < calls; ++call) {
    if (!CallOnce(argv[1], request)) {
      return 2;
    }
  }
  if (display != nullptr) {
    XCloseDisplay(display);
  }
  return 0;
}
