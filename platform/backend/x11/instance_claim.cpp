#include "platform/backend/x11/instance_claim.h"

#include "platform/backend/x11/instance_name.h"

namespace tapcel::backend::x11 {

InstanceClaims::~InstanceClaims() {
  if (owner_ != None) {
    XDestroyWindow(connection_.display(), owner_);
  }
}

Window InstanceClaims::Owner() {
  if (owner_ == None) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    owner_ = XCreateWindow(connection_.display(), connection_.root(), -10, -10, 1, 1, 0, 0,
                           InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
  }
  return owner_;
}

bool InstanceClaims::Claim(const std::string& key) {
  Display* d = connection_.display();
  Atom selection = connection_.Intern(InstanceSelectionName(key));
  Window owner = Owner();
  // Looking and taking happen under a server grab, so two starts at the same moment cannot
  // both find the selection free.
  XGrabServer(d);
  Window current = XGetSelectionOwner(d, selection);
  if (current == None) {
    // Under the grab nobody else can take it first, and a set with CurrentTime by a window of
    // ours cannot be refused: it is ours without asking again (a round trip less at every start).
    XSetSelectionOwner(d, selection, owner, CurrentTime);
    current = owner;
  }
  XUngrabServer(d);
  XFlush(d);  // the answer has come already; the release needs no wait
  return current == owner;
}

bool InstanceClaims::HandleSelectionRequest(const XEvent& event) {
  if (event.type != SelectionRequest || owner_ == None || event.xselectionrequest.owner != owner_) {
    return false;
  }
  const XSelectionRequestEvent& request = event.xselectionrequest;
  XEvent refusal{};
  refusal.xselection.type = SelectionNotify;
  refusal.xselection.requestor = request.requestor;
  refusal.xselection.selection = request.selection;
  refusal.xselection.target = request.target;
  refusal.xselection.property = None;  // the claim carries no data
  refusal.xselection.time = request.time;
  XSendEvent(connection_.display(), request.requestor, False, 0, &refusal);
  return true;
}

}  // namespace tapcel::backend::x11
