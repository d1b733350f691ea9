#include "platform/backend/x11/screen.h"

#include "platform/backend/screen_choice.h"

#include <cstdlib>
#include <vector>

namespace tapcel::backend::x11 {
namespace {

std::optional<Point> PointerPosition(Connection& c) {
  Window root = None;
  Window child = None;
  Point at;
  int windowX = 0;
  int windowY = 0;
  unsigned mask = 0;
  if (XQueryPointer(c.display(), c.root(), &root, &child, &at.x, &at.y, &windowX, &windowY,
                    &mask) == 0) {
    return std::nullopt;
  }
  return at;
}

// The active monitors of the answer. Each is its fixed part followed by its outputs; a count that
// runs past the reply ends the list there. A server older than RandR 1.5 refuses the question:
// no monitors.
std::vector<Monitor> TakeMonitors(Connection& c, xcb_randr_get_monitors_cookie_t cookie) {
  xcb_generic_error_t* error = nullptr;
  xcb_randr_get_monitors_reply_t* reply = xcb_randr_get_monitors_reply(c.xcb(), cookie, &error);
  std::free(error);
  std::vector<Monitor> monitors;
  if (reply == nullptr) {
    return monitors;
  }
  const char* end = reinterpret_cast<const char*>(reply + 1) + std::size_t{reply->length} * 4;
  for (auto at = xcb_randr_get_monitors_monitors_iterator(reply); at.rem > 0;
       xcb_randr_monitor_info_next(&at)) {
    if (reinterpret_cast<const char*>(at.data + 1) > end) {
      break;
    }
    monitors.push_back(Monitor{Rect{at.data->x, at.data->y, at.data->width, at.data->height},
                               at.data->primary != 0});
  }
  std::free(reply);
  return monitors;
}

}  // namespace

void PrefetchMonitorExtension(Connection& c) {
  xcb_prefetch_extension_data(c.xcb(), &xcb_randr_id);
}

// Through xcb's generated call: libXrandr's first call also looks up the generic event
// extension, two round trips more before a program's first window.
std::optional<xcb_randr_get_monitors_cookie_t> AskForMonitors(Connection& c) {
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c.xcb(), &xcb_randr_id);
  if (randr == nullptr || !randr->present) {
    return std::nullopt;
  }
  return xcb_randr_get_monitors(c.xcb(), static_cast<xcb_window_t>(c.root()), 1);
}

Rect ScreenOfPointer(Connection& c,
                     const std::optional<xcb_randr_get_monitors_cookie_t>& question) {
  Display* d = c.display();
  const Rect whole{0, 0, DisplayWidth(d, c.screen()), DisplayHeight(d, c.screen())};
  std::vector<Monitor> monitors = question ? TakeMonitors(c, *question) : std::vector<Monitor>{};
  std::optional<Point> pointer;
  if (monitors.size() > 1) {
    pointer = PointerPosition(c);
  }
  return ChooseScreen(monitors, pointer, whole);
}

}  // namespace tapcel::backend::x11
