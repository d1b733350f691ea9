// The size of the screen the program appears on.
#pragma once

#include <memory>

#include "platform/backend/x11/async_reply.h"
#include "platform/backend/x11/connection.h"

namespace tapcel::backend::x11 {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// Asks for the active monitors (RandR 1.5) without waiting; null without RandR.
std::unique_ptr<AsyncReply> AskForMonitors(Connection& connection);

// The monitor that holds the pointer where the answer lists several, else the whole X screen.
ScreenSize ScreenOfPointer(Connection& connection, AsyncReply* monitorReply);

}  // namespace tapcel::backend::x11
