// Message-map lookup and command routing.
#include "mfc/cmd_target.h"

#include "mfc/app.h"
#include "win/commctrl_common.h"
#include "wnd_internal.h"

// Finds the handler for a message or command by walking message maps from the object's own class
// up to its bases, so a derived class's entry wins over an inherited one. FindMessageEntry serves
// plain window messages. Commands and notifications enter through OnCmdMsg, which splits the code,
// looks up the entry with FindCommandEntry and calls it through CallCommandEntry. The wait cursor
// methods only pass a change of count to the application.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

// The entry a window message is looked up as: the WM_CTLCOLOR* family (plain or reflected) shares one.
UINT LookupMessage(UINT message) {
  // One handler entry thus serves the whole color family, and the reflected messages keep an entry
  // of their own.
  if (qor::mfc::IsCtlColorMessage(message)) return WM_CTLCOLOR;
  if (message >= WM_REFLECT_BASE && qor::mfc::IsCtlColorMessage(message - WM_REFLECT_BASE))
    return WM_REFLECT_BASE + WM_CTLCOLOR;
  return message;
}

// These messages need a code and usually an ID to find their handler, so the plain lookup passes
// over them.
bool IsRoutedMessage(UINT message) {
  return message == WM_COMMAND || message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_COMMAND ||
         message == WM_REFLECT_BASE + WM_NOTIFY;
}

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // An entry without a function ends a table, and a map without a base function ends the chain;
  // both search loops rely on this.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const {
  UINT lookup = LookupMessage(message);
  for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
       map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry) {
      if (entry->pnRegistered != nullptr) {
        // A registered message gets its number at run time, so the entry points to the variable
        // holding it. Zero means it is not registered and must match nothing.
        if (*entry->pnRegistered != 0 && *entry->pnRegistered == message) return entry;
      } else if (entry->nMessage == lookup && !IsRoutedMessage(entry->nMessage)) {
        return entry;
      }
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT message = WM_COMMAND;
  UINT code = 0;
  // The update code is tested before the split below, so it is compared whole and not cut into a
  // message and a code.
  if (nCode == CN_UPDATE_COMMAND_UI) {
    code = static_cast<UINT>(CN_UPDATE_COMMAND_UI);
  } else {
    // The high word may name the message: 0x004E0005 means WM_NOTIFY (0x004E) with code 5. A high
    // word of zero leaves WM_COMMAND.
    if (HIWORD(static_cast<UINT>(nCode)) != 0) message = HIWORD(static_cast<UINT>(nCode));
    code = LOWORD(static_cast<UINT>(nCode));
    // Notification codes are matched whole: the record carries them.
    if ((message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_NOTIFY) && pExtra != nullptr)
      code = static_cast<AFX_NOTIFY*>(pExtra)->pNMHDR->code;
  }
  const AFX_MSGMAP_ENTRY* entry = FindCommandEntry(message, code, nID);
  if (entry == nullptr) return FALSE;
  // With a handler record the caller only asks who would take the command; the target is filled in
  // and nothing is called.
  if (pHandlerInfo != nullptr) {
    pHandlerInfo->pTarget = this;
    return TRUE;
  }
  return CallCommandEntry(*entry, message, nID, nCode, pExtra);
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindCommandEntry(UINT message, UINT code, UINT nID) const {
  const bool reflected = message >= WM_REFLECT_BASE;
  // A notification's A and W codes name one event: the controls send the A code, and an entry naming either is
  // reached (win/commctrl_common.h).
  const bool notify = message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_NOTIFY;
  const UINT ansiCode = notify ? AnsiNotifyCode(code) : code;
  for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
       map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry) {
      if (entry->pnRegistered != nullptr || entry->nMessage != message) continue;
      if (notify ? entry->nCode != code && AnsiNotifyCode(entry->nCode) != ansiCode : entry->nCode != code) continue;
      // A reflected message has come back to the control that sent it, so its ID needs no check.
      // Other entries cover the range from nID to nLastID, both included.
      if (!reflected && (nID < entry->nID || nID > entry->nLastID)) continue;
      return entry;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::CallCommandEntry(const AFX_MSGMAP_ENTRY& entry, UINT message, UINT nID, int nCode, void* pExtra) {
  AFX_MSGCALL call;
  call.message = message;
  call.nID = nID;
  call.nCode = nCode;
  call.pExtra = pExtra;
  // The entry's function receives the target and the packed call, and its result tells the caller
  // whether the command was handled.
  return entry.pfn(this, call);
}

void CCmdTarget::BeginWaitCursor() {
  // Each begin adds one to the application's count and needs a matching EndWaitCursor, so nested
  // waits end with the outermost. Without an application object nothing happens.
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor() {
  // Zero leaves the count as it is.
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(0);
}
