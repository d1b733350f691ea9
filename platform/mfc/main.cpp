// The program's entry point for framework applications: everything starts from the
// application object that the program defines as a global.
#include "platform/mfc/instance_window.h"

int main() {
  return AfxWinMain();
}
