/*
 * Finds the handler for a message and runs it. DispatchThroughMap starts at the map of the
 * object's most derived class and walks through the base maps to the empty root defined here. The
 * first matching entry wins, so a derived class overrides its bases. OnCmdMsg sends commands down
 * the same path.
 */
#include "platform/mfc/cmd_target.h"

#include "platform/user/messages.h"

namespace tapcel::mfc {

const AFX_MSGMAP_ENTRY* FindEntryInTable(const AFX_MSGMAP_ENTRY* entries, UINT message, UINT code,
                                         UINT id) {
  if (entries == nullptr) {
    return nullptr;
  }
  for (const AFX_MSGMAP_ENTRY* entry = entries; entry->nMessage != 0; ++entry) {
    // An entry without a thunk is skipped, so a later entry or a base map can still answer.
    if (entry->nMessage != message || entry->pfnThunk == nullptr) {
      continue;
    }
    if (message != WM_COMMAND) {
      return entry;
    }
    // The id range includes both ends: with nID 100 and nLastID 105, id 105 matches and 106 does
    // not.
    if (entry->nCode == code && entry->nID <= id && id <= entry->nLastID) {
      return entry;
    }
  }
  return nullptr;
}

const AFX_MSGMAP_ENTRY* FindEntryInChain(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
  // A depth limit keeps a map whose base function returns itself from looping forever.
  for (int depth = 0; map != nullptr && depth < 64; ++depth) {
    if (const AFX_MSGMAP_ENTRY* entry = FindEntryInTable(map->lpEntries, message, code, id)) {
      return entry;
    }
    map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr;
  }
  return nullptr;
}

}  // namespace tapcel::mfc

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The zero message is the end mark that FindEntryInTable stops at.
  static const AFX_MSGMAP_ENTRY noEntries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP rootMap = {nullptr, noEntries};
  return &rootMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
  return GetThisMessageMap();
}

BOOL CCmdTarget::DispatchThroughMap(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam,
                                    LRESULT* result) {
  const AFX_MSGMAP_ENTRY* entry = tapcel::mfc::FindEntryInChain(GetMessageMap(), message, code, id);
  if (entry == nullptr) {
    return FALSE;
  }
  LRESULT answer = entry->pfnThunk(this, wParam, lParam);
  // The caller may pass null when it does not need the answer, as OnCmdMsg does.
  if (result != nullptr) {
    *result = answer;
  }
  return TRUE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, WPARAM wParam, LPARAM lParam) {
  return DispatchThroughMap(WM_COMMAND, static_cast<UINT>(nCode), nID, wParam, lParam, nullptr);
}
