// The freedesktop startup-notification protocol, the part a started program plays: the id its
// launcher passed in DESKTOP_STARTUP_ID is put on its first window and "removed" once that
// window shows its first frame, so the desktop stops its busy cursor and knows whom the
// focus was meant for.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tapcel::backend::x11 {

// The message "remove: ID=..." with the id quoted, cut into the 20-byte pieces of its client
// messages (the first sent as _NET_STARTUP_INFO_BEGIN, the rest as _NET_STARTUP_INFO), with the
// terminating zero and zero padding.
std::vector<std::array<char, 20>> StartupRemoveMessage(const std::string& id);

// An id for a start: unique on this machine for this launcher's life, with the server time of
// the user's action that caused it after "_TIME", as desktops expect.
std::string StartupIdFor(const std::string& programName, long pid, int sequence,
                         unsigned long serverTime);

// Takes DESKTOP_STARTUP_ID out of the environment: it names this program's start, so it must not
// reach the programs this one starts. Empty when there was none.
std::string TakeStartupId();

}  // namespace tapcel::backend::x11
