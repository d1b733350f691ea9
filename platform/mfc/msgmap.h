// Message maps: the table a framework class keeps of the messages and commands it answers, and
// the macros that build it. Each entry holds a thunk made from the handler's member pointer, so
// a handler with the wrong signature fails to compile instead of receiving garbled arguments.
#pragma once

#include <type_traits>

#include "platform/base/wintypes.h"

class CCmdTarget;

// Turns the message's raw parameters into the handler's arguments and its return into the
// message result.
using AFX_THUNK = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // the window message; 0 ends the table
  UINT nCode;     // WM_COMMAND only: the notification code (0 for menus, keys, clicks)
  UINT nID;       // WM_COMMAND only: the first command id of the range
  UINT nLastID;   // WM_COMMAND only: the last command id (nID for a single command)
  AFX_THUNK pfnThunk;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root of the hierarchy
  const AFX_MSGMAP_ENTRY* lpEntries;
};

namespace tapcel::mfc {

// The first entry of one table (not its bases) that answers the message; for WM_COMMAND the
// code and id must match too. Null when none does.
const AFX_MSGMAP_ENTRY* FindEntryInTable(const AFX_MSGMAP_ENTRY* entries, UINT message, UINT code,
                                         UINT id);
// The same through the chain of maps, the most derived first, so a derived class's handler
// hides its base's for the same message.
const AFX_MSGMAP_ENTRY* FindEntryInChain(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

}  // namespace tapcel::mfc

// Handlers are ordinary member functions; the marker only tells the reader how they are called.
#define afx_msg

// The access that follows the macro is protected, as the framework's classes expect.
#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)        \
  const AFX_MSGMAP* theClass::GetMessageMap() const { \
    return GetThisMessageMap();                       \
  }                                                   \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {   \
    using ThisClass = theClass;                       \
    using TheBaseClass = baseClass;                   \
    static const AFX_MSGMAP_ENTRY messageEntries[] = {
#define END_MESSAGE_MAP()                                                                  \
  { 0, 0, 0, 0, nullptr }                                                                  \
  }                                                                                        \
  ;                                                                                        \
  static_assert(std::is_base_of_v<TheBaseClass, ThisClass>,                                \
                "a message map's base must be a base of its class");                       \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, messageEntries}; \
  return &messageMap;                                                                      \
  }

// Entries. Each names the handler by its framework name in the class that declares the map.
#define TAPCEL_AFX_ENTRY(message, thunk, handler) \
  {message, 0, 0, 0, &::tapcel::mfc::thunk<&ThisClass::handler>},

#define ON_WM_SIZE() TAPCEL_AFX_ENTRY(WM_SIZE, SizeThunk, OnSize)
#define ON_WM_PAINT() TAPCEL_AFX_ENTRY(WM_PAINT, VoidThunk, OnPaint)
#define ON_WM_DESTROY() TAPCEL_AFX_ENTRY(WM_DESTROY, VoidThunk, OnDestroy)
#define ON_WM_CLOSE() TAPCEL_AFX_ENTRY(WM_CLOSE, VoidThunk, OnClose)
#define ON_WM_ACTIVATE() TAPCEL_AFX_ENTRY(WM_ACTIVATE, ActivateThunk, OnActivate)
#define ON_WM_KEYDOWN() TAPCEL_AFX_ENTRY(WM_KEYDOWN, KeyThunk, OnKeyDown)
#define ON_WM_KEYUP() TAPCEL_AFX_ENTRY(WM_KEYUP, KeyThunk, OnKeyUp)
#define ON_WM_CHAR() TAPCEL_AFX_ENTRY(WM_CHAR, KeyThunk, OnChar)
#define ON_WM_TIMER() TAPCEL_AFX_ENTRY(WM_TIMER, TimerThunk, OnTimer)

// memberFxn is written as &Class::Handler, as the framework's users write it.
#define ON_COMMAND(id, memberFxn)                               \
  {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), \
   &::tapcel::mfc::CommandThunk<memberFxn>},
#define ON_COMMAND_RANGE(firstId, lastId, memberFxn)                     \
  {WM_COMMAND, 0, static_cast<UINT>(firstId), static_cast<UINT>(lastId), \
   &::tapcel::mfc::CommandRangeThunk<memberFxn>},
// A control notification: WM_COMMAND with the given code from control id.
#define ON_CONTROL(code, id, memberFxn)                                               \
  {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
   &::tapcel::mfc::CommandThunk<memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// Any message, handler LRESULT (WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
  {static_cast<UINT>(message), 0, 0, 0, &::tapcel::mfc::MessageThunk<memberFxn>},
