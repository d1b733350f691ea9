// A request sent without waiting for its answer. Xlib keeps the reply when it reads it on the
// way to another one (the next round trip the program makes anyway), so two questions that do
// not depend on each other cost one round trip instead of two.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backend/x11/xlib.h"

struct _XInternalAsync;  // Xlib's _XAsyncHandler, from Xlibint.h

namespace tapcel::backend::x11 {

class AsyncReply {
 public:
  // Made with the display locked, right after the request is queued and before any data that
  // follows it (which may send the request at once): the display's last request is the one
  // answered.
  explicit AsyncReply(Display* display);
  ~AsyncReply();
  AsyncReply(const AsyncReply&) = delete;
  AsyncReply& operator=(const AsyncReply&) = delete;

  // The whole reply, its 32-byte header first; empty when the server answered with an error.
  // Waits (one round trip) only when the answer has not been read yet.
  const std::vector<unsigned char>& Wait();

  // For Xlib's handler, with the display locked: keeps the reply when it answers this request,
  // or ends the wait when the server refused it.
  bool Keep(std::uint64_t sequence, const char* bytes, int length);
  void Refused(std::uint64_t sequence);

 private:
  void Dequeue();  // with the display locked
  void Stop();

  Display* display_;
  std::uint64_t sequence_;
  std::unique_ptr<_XInternalAsync> handler_;
  bool pending_ = true;
  std::vector<unsigned char> reply_;
};

}  // namespace tapcel::backend::x11
