// The layer keeps all of its process-wide state in one place: one LayerState that owns one
// state object per service. A service reaches its own state with Layer().Of<T>(Service::X);
// tests call Layer().Reset() to start from nothing.
#pragma once

#include <array>
#include <memory>

#include "platform/base/idle_work.h"
#include "platform/base/wintypes.h"

namespace tapcel {

class ServiceState {
 public:
  virtual ~ServiceState() = default;
};

// Slots are torn down from the last to the first, so services that use others come later; the
// loaded libraries go last, as any other service may hold something of theirs.
enum class Service : int { Library, Backend, Gdi, User, Shell, Aygshell, Commdlg, Mfc, Count };

class LayerState {
 public:
  template <class T>
  T& Of(Service service) {
    auto& slot = slots_[static_cast<int>(service)];
    if (!slot) {
      slot = std::make_unique<T>();
    }
    return static_cast<T&>(*slot);
  }

  bool Has(Service service) const { return slots_[static_cast<int>(service)] != nullptr; }

  // Work for the next wait (idle_work.h), dropped before the services it may refer to go.
  base::IdleWork& Idle() { return idle_; }

  // The slot behind GetLastError and SetLastError (last_error.h).
  DWORD& LastError() { return lastError_; }

  void Reset() {
    idle_.Drop();
    for (int i = static_cast<int>(Service::Count) - 1; i >= 0; --i) {
      slots_[i].reset();
    }
    lastError_ = 0;
  }

  ~LayerState() { Reset(); }

 private:
  base::IdleWork idle_;
  DWORD lastError_ = 0;
  std::array<std::unique_ptr<ServiceState>, static_cast<int>(Service::Count)> slots_;
};

LayerState& Layer();

}  // namespace tapcel
