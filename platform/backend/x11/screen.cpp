#include "platform/backend/x11/screen.h"

#include <cstring>
#include <vector>

#include "platform/backend/x11/xlib.h"
// Last: Xlib's request macros, and its min and max macros that would break the standard headers.
#include <X11/Xlibint.h>
#include <X11/extensions/randrproto.h>

namespace tapcel::backend::x11 {
namespace {

struct Monitor {
  int x;
  int y;
  int width;
  int height;
};

// More than any real set of monitors: a longer reply is skipped rather than read.
constexpr CARD32 kMostReplyWords = 1 << 16;

bool PointerPosition(Connection& c, int& x, int& y) {
  Window root = None;
  Window child = None;
  int windowX = 0;
  int windowY = 0;
  unsigned mask = 0;
  return XQueryPointer(c.display(), c.root(), &root, &child, &x, &y, &windowX, &windowY, &mask) !=
         0;
}

// Each monitor is its fixed part followed by its outputs; a count that runs past the reply
// ends the list there.
std::vector<Monitor> ParseMonitors(const std::vector<CARD32>& words, CARD32 count) {
  std::vector<Monitor> monitors;
  constexpr std::size_t kInfoWords = sz_xRRMonitorInfo / 4;
  std::size_t at = 0;
  for (CARD32 i = 0; i < count && at + kInfoWords <= words.size(); ++i) {
    xRRMonitorInfo info;
    std::memcpy(&info, &words[at], sizeof info);
    monitors.push_back(Monitor{info.x, info.y, info.width, info.height});
    at += kInfoWords + info.noutput;
  }
  return monitors;
}

// The active monitors of a RandR 1.5 reply. A server older than RandR 1.5 answered with an error
// (which the connection records; callers of TakeError clear it first): no monitors.
std::vector<Monitor> MonitorsOfReply(const std::vector<unsigned char>& bytes) {
  xRRGetMonitorsReply reply{};
  if (bytes.size() < sizeof reply) {
    return {};
  }
  std::memcpy(&reply, bytes.data(), sizeof reply);
  const std::size_t available = (bytes.size() - sizeof reply) / 4;
  if (reply.length > kMostReplyWords || reply.length > available) {
    return {};
  }
  std::vector<CARD32> words(reply.length);
  std::memcpy(words.data(), bytes.data() + sizeof reply, words.size() * 4);
  return ParseMonitors(words, reply.nmonitors);
}

}  // namespace

// Through Xlib's own request calls: libXrandr's first call also looks up the generic event
// extension, two round trips more before a program's first window.
std::unique_ptr<AsyncReply> AskForMonitors(Connection& c) {
  int opcode = c.ExtensionOpcode("RANDR");
  if (opcode == 0) {
    return nullptr;
  }
  Display* dpy = c.display();  // the name the request macros use
  LockDisplay(dpy);
  xRRGetMonitorsReq* request = nullptr;
  GetReq(RRGetMonitors, request);
  request->reqType = static_cast<CARD8>(opcode);
  request->randrReqType = X_RRGetMonitors;
  request->window = static_cast<CARD32>(c.root());
  request->get_active = xTrue;
  auto reply = std::make_unique<AsyncReply>(dpy);
  UnlockDisplay(dpy);
  return reply;
}

ScreenSize ScreenOfPointer(Connection& c, AsyncReply* monitorReply) {
  Display* d = c.display();
  ScreenSize whole{DisplayWidth(d, c.screen()), DisplayHeight(d, c.screen())};
  std::vector<Monitor> monitors =
      monitorReply != nullptr ? MonitorsOfReply(monitorReply->Wait()) : std::vector<Monitor>{};
  int x = 0;
  int y = 0;
  if (monitors.size() > 1 && PointerPosition(c, x, y)) {
    for (const Monitor& m : monitors) {
      if (x >= m.x && y >= m.y && x < m.x + m.width && y < m.y + m.height) {
        return ScreenSize{m.width, m.height};
      }
    }
  }
  return whole;
}

}  // namespace tapcel::backend::x11
