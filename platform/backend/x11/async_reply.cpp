#include "platform/backend/x11/async_reply.h"

// Last: Xlib's request macros, and its min and max macros that would break the standard headers.
#include <X11/Xlibint.h>

namespace tapcel::backend::x11 {
namespace {

// Called by Xlib, with the display locked, for every reply and error it reads while the handler
// is queued. An error is only noted: it goes on to the error handler as it would without us.
Bool TakeReply(Display* display, xReply* reply, char* bytes, int length, XPointer self) {
  auto* waiting = reinterpret_cast<AsyncReply*>(self);
  const std::uint64_t sequence = X_DPY_GET_LAST_REQUEST_READ(display);
  if (reply->generic.type == X_Error) {
    waiting->Refused(sequence);
    return False;
  }
  return waiting->Keep(sequence, bytes, length) ? True : False;
}

}  // namespace

AsyncReply::AsyncReply(Display* display)
    : display_(display),
      sequence_(X_DPY_GET_REQUEST(display)),
      handler_(std::make_unique<_XAsyncHandler>()) {
  handler_->next = display_->async_handlers;
  handler_->handler = TakeReply;
  handler_->data = reinterpret_cast<XPointer>(this);
  display_->async_handlers = handler_.get();
}

AsyncReply::~AsyncReply() {
  Stop();
}

void AsyncReply::Dequeue() {
  if (pending_) {
    pending_ = false;
    DeqAsyncHandler(display_, handler_.get());
  }
}

void AsyncReply::Stop() {
  LockDisplay(display_);
  Dequeue();
  UnlockDisplay(display_);
}

// Ours is the reply whose sequence number Xlib has just reached.
bool AsyncReply::Keep(std::uint64_t sequence, const char* bytes, int length) {
  if (!pending_ || sequence != sequence_ || length < 32) {
    return false;
  }
  reply_.assign(bytes, bytes + length);
  Dequeue();
  return true;
}

void AsyncReply::Refused(std::uint64_t sequence) {
  if (pending_ && sequence == sequence_) {
    Dequeue();
  }
}

const std::vector<unsigned char>& AsyncReply::Wait() {
  if (pending_) {
    XSync(display_, False);
    Stop();  // still pending: no answer came at all
  }
  return reply_;
}

}  // namespace tapcel::backend::x11
