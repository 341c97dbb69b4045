// Command targets and the shape of message maps.
//
// A class that handles messages writes DECLARE_MESSAGE_MAP() in its body and, in one source file, a map that names
// its base class and lists its entries (the entry macros are in mfc/message_map.h):
//
//   BEGIN_MESSAGE_MAP(CRouteDlg, CDialog)
//     ON_WM_SIZE()
//     ON_BN_CLICKED(IDC_APPLY, &CRouteDlg::OnApply)
//     ON_COMMAND_RANGE(ID_KIND_FIRST, ID_KIND_LAST, &CRouteDlg::OnKind)
//   END_MESSAGE_MAP()
//
// A message is looked up in the object's own map first, then in its base class's map, and so on up to CCmdTarget;
// the first entry that matches handles it. An entry is a record of what it matches (message, notification code,
// identifier range or registered message) and a small function, made by the entry macro, that unpacks the
// message's parameters and calls the member. The function answers whether the message was handled: always TRUE,
// except for the _EX forms, whose handler says so.
//
// OnCmdMsg routes commands and notifications through the map. nCode is the framework's encoding: a control's
// notification code (0, CN_COMMAND, for menu commands, accelerators and BN_CLICKED), CN_UPDATE_COMMAND_UI with a
// CCmdUI* in pExtra, or MAKELONG(code, WM_NOTIFY) with an AFX_NOTIFY* in pExtra; reflected notifications carry
// WM_REFLECT_BASE + WM_COMMAND / WM_NOTIFY in the high word and match whatever the identifier. With pHandlerInfo,
// OnCmdMsg only tells whether a handler exists (and where) without calling it.
//
// Not done here: the framework's OLE dispatch and event maps, interface maps, DECLARE_MESSAGE_MAP for class
// templates.
#pragma once

#include "mfc/object.h"
#include "win/messages.h"
#include "win/types.h"

class CCmdTarget;

// The framework's message for the WM_CTLCOLOR* family: a map's ON_WM_CTLCOLOR() entry answers all seven, and the
// handler is told which one by nCtlColor.
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;
// A message a parent reflects to the control it came from is looked up as WM_REFLECT_BASE + the message.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// The nCtlColor of a WM_CTLCOLOR* message, reflected or not.
constexpr UINT AfxCtlColorType(UINT message) {
  if (message >= WM_REFLECT_BASE) message -= WM_REFLECT_BASE;
  return message - 0x0132;  // WM_CTLCOLORMSGBOX
}

// What a WM_NOTIFY handler is given.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// Filled by OnCmdMsg when asked whether a handler exists.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
};

// The call an entry's function receives: the window message and its parameters, or the command's identifier,
// code and extra record. The function puts the message's result in `result`.
struct AFX_MSGCALL {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  UINT nID = 0;
  int nCode = 0;
  void* pExtra = nullptr;
  LRESULT result = 0;
};
using AFX_PMSGCALL = BOOL (*)(CCmdTarget* target, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;             // the window message; WM_COMMAND or WM_NOTIFY (+ WM_REFLECT_BASE when reflected)
  UINT nCode;                // notification code (commands: 16 bits; notifications: the whole NMHDR code)
  UINT nID;                  // first identifier of commands and notifications
  UINT nLastID;              // last identifier (nID for a single one)
  const UINT* pnRegistered;  // a registered message: the variable holding its number (nMessage is then unused)
  AFX_PMSGCALL pfn;          // null ends the map
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root
  const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                    \
 protected:                                      \
  static const AFX_MSGMAP* GetThisMessageMap();  \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }     \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                     \
    using ThisClass = theClass;                                                         \
    using TheBaseClass = baseClass;                                                     \
    static const AFX_MSGMAP_ENTRY qorMessageEntries[] = {

#define END_MESSAGE_MAP()                                                                              \
  {0, 0, 0, 0, nullptr, nullptr}};                                                                     \
  static_cast<void>(sizeof(ThisClass*));                                                               \
  static const AFX_MSGMAP qorMessageMap = {&TheBaseClass::GetThisMessageMap, &qorMessageEntries[0]};   \
  return &qorMessageMap;                                                                               \
  }

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget() = default;

  // Routes a command or notification through the message map (see above); TRUE when a handler took it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // The application's wait cursor (mfc/wait_cursor.h).
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // The first entry of the maps, from this class's up, for a window message (registered messages included);
  // commands and notifications are not window messages here. Null when none.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;
  // The first entry of the maps, from this class's up, for a command or notification as OnCmdMsg routes it:
  // `message` WM_COMMAND or WM_NOTIFY, plain or reflected, `code` its notification code (whole for WM_NOTIFY); a
  // reflected one is taken whatever its ID. Null when none.
  const AFX_MSGMAP_ENTRY* FindCommandEntry(UINT message, UINT code, UINT nID) const;
  // Calls a command entry's handler as OnCmdMsg does.
  BOOL CallCommandEntry(const AFX_MSGMAP_ENTRY& entry, UINT message, UINT nID, int nCode, void* pExtra);
};
