/*
 * Turns a key into a selection name by hashing its bytes in order.
 */
#include "platform/backend/x11/instance_name.h"

#include <cstdint>
#include <cstdio>

namespace tapcel::backend::x11 {

std::string InstanceSelectionName(const std::string& key) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : key) {
    // Without the cast, a negative char would sign-extend into the upper bits.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string("_TAPCEL_INSTANCE_") + hex;
}

}  // namespace tapcel::backend::x11
