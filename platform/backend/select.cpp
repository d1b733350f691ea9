#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/backend/backend.h"
#include "platform/backend/factories.h"
#include "platform/base/layer_state.h"

namespace tapcel::backend {
namespace {

struct BackendSlot : ServiceState {
  std::unique_ptr<Backend> backend;
};

BackendSlot& Slot() {
  return Layer().Of<BackendSlot>(Service::Backend);
}

}  // namespace

// A program needs a display to be of use: without one it says so and ends, as a desktop program
// does. The headless backend is chosen only explicitly (InstallBackend, the tests).
Backend& CurrentBackend() {
  BackendSlot& slot = Slot();
  if (!slot.backend) {
    slot.backend = CreateX11Backend();
  }
  if (!slot.backend) {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: cannot open the X display \"%s\"\n", program_invocation_short_name,
                 display != nullptr ? display : "");
    std::fflush(stderr);
    std::_Exit(1);  // nothing was made that its teardown would need to finish
  }
  return *slot.backend;
}

Backend* BackendInUse() {
  return Slot().backend.get();
}

void InstallBackend(std::unique_ptr<Backend> backend) {
  Slot().backend = std::move(backend);
}

}  // namespace tapcel::backend
