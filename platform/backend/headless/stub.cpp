/*
 * Defines a two-argument CreateHeadlessBackend that makes nothing and returns null.
 */
#include "platform/backend/factories.h"
namespace tapcel::backend {
std::unique_ptr<Backend> CreateHeadlessBackend(int, int) { return nullptr; }
}  // namespace tapcel::backend
