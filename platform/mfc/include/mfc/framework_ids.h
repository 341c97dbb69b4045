// The framework's own command identifiers, window identifiers, private messages and frame styles, with the
// values programs and their resource scripts use for them.
#pragma once

#include "win/types.h"

// ---- commands ----
constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_FILE_OPEN = 0xE101;
constexpr UINT ID_FILE_CLOSE = 0xE102;
// The recent-file list's entries on the File menu: the first shows the most recent file.
constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F;
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT ID_HELP = 0xE146;

// ---- windows ----
// The identifier of a frame's first (only) view.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// ---- the framework's private messages ----
// Sent to the frame and its descendants when the application is idle: brings command states up to date.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
// Sent to a frame's views once their document is ready to be shown: CView::OnInitialUpdate.
constexpr UINT WM_INITIALUPDATE = 0x0364;

// ---- frame styles ----
// The frame's caption carries the active document's title ("Items.mdb - Manager").
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
