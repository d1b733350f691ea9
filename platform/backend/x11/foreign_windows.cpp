#include "platform/backend/x11/foreign_windows.h"

#include <poll.h>
#include "platform/backend/x11/xlib.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/x11/surface_window.h"
#include "platform/backend/x11/utf.h"

namespace tapcel::backend::x11 {
namespace {

// What the search needs to know of one window, read from the answers to its questions.
struct WindowFacts {
  std::optional<std::string> ownClass;                         // the layer's own class property
  std::optional<std::pair<std::string, std::string>> wmClass;  // instance and class
  std::optional<std::u16string> title;
};

// The questions about one window, sent together with every other window's of the same level
// and answered in the round trip that the first answer taken makes.
struct WindowQuestions {
  xcb_window_t window = XCB_NONE;
  xcb_get_property_cookie_t ownClass{};
  xcb_get_property_cookie_t wmClass{};
  xcb_get_property_cookie_t netName{};
  xcb_get_property_cookie_t name{};
  std::optional<xcb_query_tree_cookie_t> children;
};

struct Atoms {
  xcb_atom_t ownClass;
  xcb_atom_t netName;
  xcb_atom_t utf8;
};

// The children bottom to top; none for a window gone meanwhile.
std::vector<xcb_window_t> TakeChildren(Connection& c, xcb_query_tree_cookie_t cookie) {
  xcb_generic_error_t* error = nullptr;
  xcb_query_tree_reply_t* reply = xcb_query_tree_reply(c.xcb(), cookie, &error);
  std::free(error);
  std::vector<xcb_window_t> children;
  if (reply != nullptr) {
    const xcb_window_t* first = xcb_query_tree_children(reply);
    children.assign(first, first + xcb_query_tree_children_length(reply));
    std::free(reply);
  }
  return children;
}

std::string Utf8FromLatin1(const std::string& bytes) {
  std::u16string units;
  for (char byte : bytes) {
    units.push_back(static_cast<unsigned char>(byte));
  }
  return Utf8FromUtf16(units);
}

xcb_get_property_cookie_t AskForProperty(Connection& c, xcb_window_t window, xcb_atom_t property,
                                         std::uint32_t longs) {
  return xcb_get_property(c.xcb(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, longs);
}

// The bytes of a text property: 8-bit, of the wanted type where one is given (XCB_NONE: any).
std::optional<std::string> TakeText(Connection& c, xcb_get_property_cookie_t cookie,
                                    xcb_atom_t wantedType) {
  xcb_generic_error_t* error = nullptr;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(c.xcb(), cookie, &error);
  std::free(error);
  if (reply == nullptr) {
    return std::nullopt;
  }
  std::optional<std::string> text;
  if (reply->format == 8 && (wantedType == XCB_NONE || reply->type == wantedType)) {
    text = std::string(static_cast<const char*>(xcb_get_property_value(reply)),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    if (reply->type == XCB_ATOM_STRING) {
      text = Utf8FromLatin1(*text);  // ICCCM STRING is Latin-1
    }
  }
  std::free(reply);
  return text;
}

// WM_CLASS as Xlib's XGetClassHint reads it: a STRING holding the instance, a NUL and the
// class; without the NUL the class is empty.
std::optional<std::pair<std::string, std::string>> TakeClassHint(Connection& c,
                                                                 xcb_get_property_cookie_t cookie) {
  xcb_generic_error_t* error = nullptr;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(c.xcb(), cookie, &error);
  std::free(error);
  if (reply == nullptr) {
    return std::nullopt;
  }
  std::optional<std::pair<std::string, std::string>> hint;
  if (reply->type == XCB_ATOM_STRING && reply->format == 8) {
    const std::string bytes(static_cast<const char*>(xcb_get_property_value(reply)),
                            static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    const std::string instance(bytes.c_str());
    const std::string rest =
        instance.size() < bytes.size() ? bytes.substr(instance.size() + 1) : std::string();
    hint.emplace(instance, std::string(rest.c_str()));
  }
  std::free(reply);
  return hint;
}

WindowQuestions AskAbout(Connection& c, const Atoms& atoms, xcb_window_t window,
                         bool withChildren) {
  WindowQuestions q;
  q.window = window;
  q.ownClass = AskForProperty(c, window, atoms.ownClass, 4096);
  q.wmClass = AskForProperty(c, window, XCB_ATOM_WM_CLASS, 8192);
  q.netName = AskForProperty(c, window, atoms.netName, 4096);
  q.name = AskForProperty(c, window, XCB_ATOM_WM_NAME, 4096);
  if (withChildren) {
    q.children = xcb_query_tree(c.xcb(), window);
  }
  return q;
}

WindowFacts TakeFacts(Connection& c, const Atoms& atoms, const WindowQuestions& q) {
  WindowFacts facts;
  facts.ownClass = TakeText(c, q.ownClass, XCB_NONE);
  facts.wmClass = TakeClassHint(c, q.wmClass);
  std::optional<std::string> name = TakeText(c, q.netName, atoms.utf8);
  std::optional<std::string> oldName = TakeText(c, q.name, XCB_NONE);
  if (!name) {
    name = std::move(oldName);
  }
  if (name) {
    facts.title = Utf16FromUtf8(*name);
  }
  return facts;
}

bool ClassMatches(const WindowFacts& facts, const std::u16string* className) {
  if (className == nullptr) {
    return true;
  }
  const std::string wanted = Utf8FromUtf16(*className);
  // A window of this layer carries its window class in a property of its own; any other
  // client's is matched by its WM_CLASS, instance or class.
  if (facts.ownClass) {
    return wanted == *facts.ownClass;
  }
  return facts.wmClass && (wanted == facts.wmClass->second || wanted == facts.wmClass->first);
}

bool IsMatch(const WindowFacts& facts, const std::u16string* className,
             const std::u16string* title) {
  if (!ClassMatches(facts, className)) {
    return false;
  }
  // A window with neither class nor name is no client's top-level (a frame, a helper window).
  if (!facts.ownClass && !facts.wmClass && !facts.title) {
    return false;
  }
  return title == nullptr || (facts.title && *facts.title == *title);
}

std::optional<xcb_get_window_attributes_cookie_t> AskIfShown(Connection& c, xcb_window_t window,
                                                             bool asked) {
  if (!asked) {
    return std::nullopt;
  }
  return xcb_get_window_attributes(c.xcb(), window);
}

bool TakeShown(Connection& c, const std::optional<xcb_get_window_attributes_cookie_t>& cookie) {
  if (!cookie) {
    return false;
  }
  xcb_generic_error_t* error = nullptr;
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(c.xcb(), *cookie, &error);
  std::free(error);
  const bool shown = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(reply);
  return shown;
}

// Waits briefly for the window to become viewable: focusing an unviewable window is an error,
// and a window manager maps a client's frame only after it has handled the map request.
void WaitUntilViewable(Connection& c, Window window) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(500);
  while (Clock::now() < deadline) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(c.display(), window, &attributes) == 0 ||
        attributes.map_state == IsViewable) {
      return;
    }
    pollfd none{-1, 0, 0};
    poll(&none, 0, 5);
  }
}

void ActivateThroughWindowManager(Connection& c, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = c.Intern("_NET_ACTIVE_WINDOW");
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // the request comes from a pager-like tool, on the user's behalf
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(c.display(), c.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
}

}  // namespace

Window FindClientWindow(Connection& c, const std::u16string* className, const std::u16string* title,
                        const std::function<void()>& askAlong) {
  // Clients sit directly below the root without a window manager and one level down inside its
  // frames with one; withdrawn windows stay below the root. The search asks about a whole level
  // at once, so it waits for the server once a level however many windows there are; a window
  // gone meanwhile answers with errors, which make it no match.
  const xcb_query_tree_cookie_t rootTree = xcb_query_tree(c.xcb(), c.root());
  // The atoms' look-up (the first one fetches the common atoms) brings the root's children.
  const Atoms atoms{static_cast<xcb_atom_t>(c.Intern(kWindowClassProperty)),
                    static_cast<xcb_atom_t>(c.Intern("_NET_WM_NAME")),
                    static_cast<xcb_atom_t>(c.Intern("UTF8_STRING"))};
  if (askAlong) {
    askAlong();
  }
  std::vector<WindowQuestions> tops;
  for (xcb_window_t top : TakeChildren(c, rootTree)) {
    tops.push_back(AskAbout(c, atoms, top, true));
  }
  // The first top-level that matches; only the windows inside the ones below it come first.
  std::size_t matchingTop = tops.size();
  std::vector<std::vector<xcb_window_t>> inside(tops.size());
  for (std::size_t i = 0; i < tops.size(); ++i) {
    const bool matches = IsMatch(TakeFacts(c, atoms, tops[i]), className, title);
    inside[i] = TakeChildren(c, *tops[i].children);
    if (matches && matchingTop == tops.size()) {
      matchingTop = i;
    }
  }
  std::vector<std::vector<WindowQuestions>> inner(matchingTop);
  for (std::size_t i = 0; i < matchingTop; ++i) {
    for (xcb_window_t window : inside[i]) {
      inner[i].push_back(AskAbout(c, atoms, window, false));
    }
  }
  Window found = None;
  for (std::size_t i = 0; i < matchingTop; ++i) {
    for (const WindowQuestions& q : inner[i]) {
      // Every answer is taken, also after a match, so that none stays queued in xcb.
      const bool matches = IsMatch(TakeFacts(c, atoms, q), className, title);
      if (matches && found == None) {
        found = q.window;
      }
    }
  }
  if (found == None && matchingTop < tops.size()) {
    found = tops[matchingTop].window;
  }
  return found;
}

Window FindShownWindowOfSelectionOwner(Connection& c, Atom selection) {
  // As the search by class, a level at a time; only the owner's windows are asked whether they
  // are shown.
  const xcb_get_selection_owner_cookie_t ownerCookie =
      xcb_get_selection_owner(c.xcb(), static_cast<xcb_atom_t>(selection));
  const xcb_query_tree_cookie_t rootTree = xcb_query_tree(c.xcb(), c.root());
  xcb_get_selection_owner_reply_t* ownerReply =
      xcb_get_selection_owner_reply(c.xcb(), ownerCookie, nullptr);
  const xcb_window_t owner = ownerReply != nullptr ? ownerReply->owner : XCB_NONE;
  std::free(ownerReply);
  std::vector<xcb_window_t> tops = TakeChildren(c, rootTree);
  if (owner == XCB_NONE) {
    return None;
  }
  const std::uint32_t clientBits = ~xcb_get_setup(c.xcb())->resource_id_mask;
  auto owners = [&](xcb_window_t window) { return (window & clientBits) == (owner & clientBits); };
  std::vector<std::optional<xcb_get_window_attributes_cookie_t>> topShown;
  std::vector<xcb_query_tree_cookie_t> topTrees;
  for (xcb_window_t top : tops) {
    topShown.push_back(AskIfShown(c, top, owners(top)));
    topTrees.push_back(xcb_query_tree(c.xcb(), top));
  }
  std::vector<bool> shownTops;
  std::vector<std::vector<xcb_window_t>> inside(tops.size());
  for (std::size_t i = 0; i < tops.size(); ++i) {
    shownTops.push_back(TakeShown(c, topShown[i]));
    inside[i] = TakeChildren(c, topTrees[i]);
  }
  std::vector<std::vector<std::optional<xcb_get_window_attributes_cookie_t>>> innerShown(
      tops.size());
  for (std::size_t i = 0; i < tops.size(); ++i) {
    for (xcb_window_t inner : inside[i]) {
      innerShown[i].push_back(AskIfShown(c, inner, !shownTops[i] && owners(inner)));
    }
  }
  // The root's children come bottom to top; the last match is the topmost.
  Window shown = None;
  for (std::size_t i = 0; i < tops.size(); ++i) {
    if (shownTops[i]) {
      shown = tops[i];
    }
    for (std::size_t j = 0; j < inside[i].size(); ++j) {
      if (TakeShown(c, innerShown[i][j])) {
        shown = inside[i][j];
      }
    }
  }
  return shown;
}

bool RaiseAndFocus(Connection& c, Window window) {
  XWindowAttributes attributes{};
  c.TakeError();
  if (window == None || XGetWindowAttributes(c.display(), window, &attributes) == 0 ||
      c.TakeError() != 0) {
    return false;
  }
  XMapRaised(c.display(), window);
  XFlush(c.display());
  WaitUntilViewable(c, window);
  if (c.WindowManagerSupports("_NET_ACTIVE_WINDOW")) {
    ActivateThroughWindowManager(c, window);
  } else {
    XSetInputFocus(c.display(), window, RevertToPointerRoot, CurrentTime);
  }
  c.TakeError();
  return true;
}

}  // namespace tapcel::backend::x11
