/*
 * Supplies the X11 factory without a backend: callers get null.
 */
#include "platform/backend/factories.h"
namespace tapcel::backend {
std::unique_ptr<Backend> CreateX11Backend() { return nullptr; }
}  // namespace tapcel::backend
