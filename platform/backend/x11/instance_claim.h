// One instance per key on a display: the claim is the ownership of an X selection named after
// the key, held by a hidden window until the process's connection closes.
#pragma once

#include "platform/backend/x11/xlib.h"

#include <string>

#include "platform/backend/x11/connection.h"

namespace tapcel::backend::x11 {

class InstanceClaims {
 public:
  explicit InstanceClaims(Connection& connection) : connection_(connection) {}
  ~InstanceClaims();

  InstanceClaims(const InstanceClaims&) = delete;
  InstanceClaims& operator=(const InstanceClaims&) = delete;

  // True when this process now holds (or already held) the claim for the key.
  bool Claim(const std::string& key);
  // Whether the event was a request for one of our claim selections (it is refused).
  bool HandleSelectionRequest(const XEvent& event);

 private:
  Window Owner();

  Connection& connection_;
  Window owner_ = None;
};

}  // namespace tapcel::backend::x11
