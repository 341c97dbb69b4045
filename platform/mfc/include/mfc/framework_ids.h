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
// The last identifier a splitter's pane can have (16 rows and columns from AFX_IDW_PANE_FIRST).
constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;
// The control bars' default identifiers.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_REBAR = 0xE804;
constexpr UINT AFX_IDW_DIALOGBAR = 0xE805;

// ---- status bar indicators and texts ----
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_EXT = 0xE700;
constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_SCRL = 0xE703;
constexpr UINT ID_INDICATOR_OVR = 0xE704;
constexpr UINT ID_INDICATOR_REC = 0xE705;
// The status line's text while no command is being chosen ("Ready").
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;

// ---- the framework's private messages ----
// To a frame: show the prompt of command wParam (or, with wParam 0, the text at lParam) on the status line.
constexpr UINT WM_SETMESSAGESTRING = 0x0362;
// Sent to the frame and its descendants when the application is idle: brings command states up to date.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
// Sent to a frame's views once their document is ready to be shown: CView::OnInitialUpdate.
constexpr UINT WM_INITIALUPDATE = 0x0364;

// ---- frame styles ----
// The frame's caption carries the active document's title ("Items.mdb - Manager").
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
