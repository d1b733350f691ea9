// The process entry: the platform's entry function with the program's module and the usual
// show command. The program reads no command line.
#include "settings/tapcel_setting.h"

int main() {
  return WinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
}
