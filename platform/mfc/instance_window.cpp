/*
 * Gives the main window a class name that depends on the executable's path, so a second start can
 * find the first one's window. The path is hashed, the hash becomes the name, and the class is
 * registered once and written into the dialog template. The name is kept in the shared state
 * because the template only points to it.
 */
#include "platform/mfc/instance_window.h"

#include <cstdint>

#include "platform/crt/module.h"
#include "platform/mfc/mfc_state.h"

namespace tapcel::mfc {
namespace {

std::uint64_t Fnv1a(const std::u16string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char16_t unit : text) {
    // Low byte first, then high byte, so both halves of a unit count.
    hash = (hash ^ (unit & 0xff)) * 0x100000001b3ull;
    hash = (hash ^ (unit >> 8)) * 0x100000001b3ull;
  }
  return hash;
}

}  // namespace

std::u16string InstanceWindowClassName(const std::u16string& executablePath) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::uint64_t hash = Fnv1a(executablePath);
  std::u16string name = u"TapcelApp.";
  // Sixteen digits from the top down, leading zeros kept, so every name has the same length.
  for (int shift = 60; shift >= 0; shift -= 4) {
    name.push_back(kDigits[(hash >> shift) & 0xf]);
  }
  return name;
}

std::u16string CurrentExecutablePath() {
  auto& state = State();
  if (!state.executablePath.empty()) {
    return state.executablePath;
  }
  char16_t path[1024] = {};
  DWORD length = ::GetModuleFileNameW(nullptr, path, ARRAYSIZE(path));
  // A length equal to the buffer size means the path was cut off; that and a failure both give an
  // empty string.
  return length > 0 && length < ARRAYSIZE(path) ? std::u16string(path, length) : u"";
}

void UseInstanceWindowClass(DLGTEMPLATE& dialogTemplate, HINSTANCE instance) {
  auto& state = State();
  state.instanceClass = InstanceWindowClassName(CurrentExecutablePath());
  WNDCLASSW windowClass{};
  if (!::GetClassInfoW(instance, state.instanceClass.c_str(), &windowClass)) {
    windowClass.lpfnWndProc = &::DefDlgProcW;
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = instance;
    // Win32 takes a system colour index plus one in place of a brush handle.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = state.instanceClass.c_str();
    ::RegisterClassW(&windowClass);
  }
  dialogTemplate.className = state.instanceClass.c_str();
}

}  // namespace tapcel::mfc
