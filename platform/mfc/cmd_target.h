// CCmdTarget: an object with a message map. It is the root of the map chain; OnCmdMsg runs the
// WM_COMMAND handler that the most derived map names for a command.
#pragma once

#include "platform/mfc/msgmap.h"
#include "platform/mfc/object.h"

class CCmdTarget : public CObject {
 public:
  // Runs the handler for the command id and notification code; FALSE when no map names one.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, WPARAM wParam, LPARAM lParam);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // Runs the handler that the map chain names for the message; FALSE when none does.
  BOOL DispatchThroughMap(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam,
                          LRESULT* result);
};
