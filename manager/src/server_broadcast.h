// The window-message protocol among the manager's windows: a sender asks every window of the desktop (this
// process's and every peer's, with all their descendants) the registered question "RM_IS_SERVER_WINDOW"; a window
// that answers with its own handle is a server for that question and gets the request's records, in order, as
// WM_COPYDATA (wParam: the sender). The manager's tree views are such servers (DbTreeView::OnIsServerWindow).
//
// A server that answers 0 to a record gets none of the records after it. Because the walk of the desktop already
// reaches nested windows and every visited window's children are walked again, a nested server is asked, and gets
// the records, more than once; each answer counts, so the accepted counts grow with every answer. Every request
// the manager serves gives the same result when repeated.
//
// Ownership: the request and its records belong to the caller (usually on its stack); the records' data is only
// read, and only while ServerBroadcast runs.
#pragma once

#include <cstdint>

#include "win/messages.h"
#include "win/types.h"

namespace qor::manager {

// Request codes (the dwData of a record) and what the manager's tree does with them.
enum RequestCode : std::uint32_t {
  kRequestIsOpen = 0xF1A7E001,          // a NUL-terminated path: 1 when it is the open database
  kRequestOpen = 0xF1A7E002,            // a NUL-terminated path: opens it unless busy
  kRequestDefinitionCopy = 0xF1A7E010,  // definition bytes into the definition clipboard (none: empties it)
  kRequestSelect = 0xF1A7E020,          // a 4-byte record id: selects its node
  kRequestBringForward = 0xF1A7E030,    // no data: brings the manager's window forward
};

// The questions a tree answers with its handle: (0, 0) and (kServerQuery, 1); the manager's own sends ask the second.
constexpr std::uint32_t kServerQuery = 0xF1A7E;

}  // namespace qor::manager

// One record of a request. Its first member is the COPYDATASTRUCT handed to the servers as the lParam.
struct CopyDataNode {
  COPYDATASTRUCT data{};
  int accepted = 0;              // servers that answered nonzero to this record
  CopyDataNode* next = nullptr;  // borrowed
};

struct BroadcastRequest {
  CopyDataNode* first = nullptr;  // borrowed; null: an empty request
  HWND sender = nullptr;          // the wParam of every WM_COPYDATA
  std::uint32_t queryWParam = 0;  // the question "RM_IS_SERVER_WINDOW" asks
  std::uint32_t queryLParam = 0;
};

// Sends the request to every server of the desktop; answers the last record's accepted count (0 for an empty
// request). Every record's count starts again at 0.
int ServerBroadcast(BroadcastRequest* request);
// The walk: asks the window, hands it the records when it is a server, then walks its children. Always TRUE.
BOOL ServerEnumProc(HWND window, LPARAM request);
