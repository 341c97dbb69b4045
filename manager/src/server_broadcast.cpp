// The sending side of the window-message protocol (see server_broadcast.h).
#include "server_broadcast.h"

#include "manager_app.h"
#include "win/message_queue.h"
#include "win/window.h"

using qor::manager::kRequestBringForward;

BOOL ServerEnumProc(HWND window, LPARAM param) {
  auto* request = reinterpret_cast<BroadcastRequest*>(param);
  LRESULT answer = ::SendMessageA(window, RM_IS_SERVER_WINDOW, request->queryWParam, request->queryLParam);
  // A window that does not know the registered message normally answers 0, so only its own handle
  // marks a server.
  if (answer == reinterpret_cast<LRESULT>(window)) {
    for (CopyDataNode* node = request->first; node != nullptr; node = node->next) {
      // SendMessage returns only after the server has handled the record, so the caller's data
      // need only last for this call. An answer of 0 ends the records for this window alone.
      if (::SendMessageA(window, WM_COPYDATA, reinterpret_cast<WPARAM>(request->sender),
                         reinterpret_cast<LPARAM>(&node->data)) == 0) {
        break;
      }
      // Done only after the server accepted the record, and on its top-level window, since the
      // server itself may be a nested view.
      if (node->data.dwData == kRequestBringForward) {
        HWND top = ::GetAncestor(window, GA_ROOT);
        if (top != nullptr && top != ::GetForegroundWindow()) {
          ::SetForegroundWindow(top);
          ::SetFocus(top);
        }
      }
      ++node->accepted;
    }
  }
  ::EnumChildWindows(window, &ServerEnumProc, param);
  // TRUE keeps the enumeration going; FALSE would leave the remaining sibling windows unasked.
  return TRUE;
}

int ServerBroadcast(BroadcastRequest* request) {
  CopyDataNode* last = request->first;
  if (last == nullptr) return 0;
  // Clears counts left from an earlier send and finds the last record, whose count is the answer.
  for (CopyDataNode* node = request->first; node != nullptr; node = node->next) {
    node->accepted = 0;
    last = node;
  }
  ::EnumChildWindows(::GetDesktopWindow(), &ServerEnumProc, reinterpret_cast<LPARAM>(request));
  return last->accepted;
}
