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

Backend& CurrentBackend() {
  BackendSlot& slot = Slot();
  if (!slot.backend) {
    slot.backend = CreateX11Backend();
  }
  if (!slot.backend) {
    slot.backend = CreateHeadlessBackend();
  }
  return *slot.backend;
}

void InstallBackend(std::unique_ptr<Backend> backend) {
  Slot().backend = std::move(backend);
}

}  // namespace tapcel::backend
