// What the common controls share: their class names, the notification codes every one of them sends, the
// character-set variants of codes, and InitCommonControls.
//
// The common controls (win/control_header.h, win/control_listview.h, win/control_treeview.h,
// win/control_comboex.h, win/control_datetime.h) are registered with the system classes: they exist without
// InitCommonControls, which only answers TRUE. They tell their parent what happens with WM_NOTIFY: wParam is the
// control's identifier, lParam a record that starts with an NMHDR (hwndFrom: the control, idFrom: its
// identifier, code: the notification code).
//
// Character sets. The system is single-byte throughout: the controls take and give Windows-1250 texts and send
// only the A codes of notifications that have an A and a W variant (HDN_ITEMCHANGINGA, LVN_GETDISPINFOA,
// TVN_SELCHANGEDA, ...); the unsuffixed names are the A codes. Code that also names a W code (a message map with an
// entry for each variant) reaches its handler through AnsiNotifyCode: a dispatcher that compares
// AnsiNotifyCode(entry code) with the code received matches the A and the W entry alike, so both are reachable.
// The W messages (LVM_INSERTITEMW, ...) are not answered.
#pragma once

#include "win/messages.h"
#include "win/types.h"

// ---- class names ----
inline constexpr const char* WC_HEADERA = "SysHeader32";
inline constexpr const char* WC_LISTVIEWA = "SysListView32";
inline constexpr const char* WC_TREEVIEWA = "SysTreeView32";
inline constexpr const char* WC_COMBOBOXEXA = "ComboBoxEx32";
inline constexpr const char* DATETIMEPICK_CLASSA = "SysDateTimePick32";
#define WC_HEADER WC_HEADERA
#define WC_LISTVIEW WC_LISTVIEWA
#define WC_TREEVIEW WC_TREEVIEWA
#define WC_COMBOBOXEX WC_COMBOBOXEXA
#define DATETIMEPICK_CLASS DATETIMEPICK_CLASSA

// ---- initialisation (nothing to do: the classes are always there) ----
struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;
constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
constexpr DWORD ICC_BAR_CLASSES = 0x00000004;
constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
constexpr DWORD ICC_DATE_CLASSES = 0x00000100;
constexpr DWORD ICC_USEREX_CLASSES = 0x00000200;
constexpr DWORD ICC_COOL_CLASSES = 0x00000400;
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// ---- notification code ranges ----
constexpr UINT NM_FIRST = 0U;
constexpr UINT LVN_FIRST = 0U - 100U;
constexpr UINT LVN_LAST = 0U - 199U;
constexpr UINT HDN_FIRST = 0U - 300U;
constexpr UINT HDN_LAST = 0U - 399U;
constexpr UINT TVN_FIRST = 0U - 400U;
constexpr UINT TVN_LAST = 0U - 499U;
constexpr UINT DTN_FIRST = 0U - 740U;
constexpr UINT DTN_LAST = 0U - 745U;
constexpr UINT DTN_FIRST2 = 0U - 753U;
constexpr UINT DTN_LAST2 = 0U - 799U;
constexpr UINT CBEN_FIRST = 0U - 800U;
constexpr UINT CBEN_LAST = 0U - 830U;

// ---- notifications every common control may send ----
constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
constexpr UINT NM_HOVER = NM_FIRST - 13;
constexpr UINT NM_RELEASEDCAPTURE = NM_FIRST - 16;

// Owner-drawn list views (WM_DRAWITEM, WM_MEASUREITEM).
constexpr UINT ODT_LISTVIEW = 102;
constexpr UINT ODT_HEADER = 100;

// Text and image placeholders the program fills in when asked (a *_GETDISPINFO notification).
inline LPSTR const LPSTR_TEXTCALLBACKA = reinterpret_cast<LPSTR>(static_cast<INT_PTR>(-1));
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKA

// Styles the toolbar, status bar and rebar share: where the control lies in its parent and whether it sizes itself.
constexpr DWORD CCS_TOP = 0x0001;
constexpr DWORD CCS_NOMOVEY = 0x0002;
constexpr DWORD CCS_BOTTOM = 0x0003;
constexpr DWORD CCS_NORESIZE = 0x0004;
constexpr DWORD CCS_NOPARENTALIGN = 0x0008;
constexpr DWORD CCS_ADJUSTABLE = 0x0020;
constexpr DWORD CCS_NODIVIDER = 0x0040;
constexpr DWORD CCS_VERT = 0x0080;
constexpr int I_IMAGECALLBACK = -1;
constexpr int I_IMAGENONE = -2;
constexpr int I_CHILDRENCALLBACK = -1;
constexpr int I_INDENTCALLBACK = -1;

// State images (list and tree views: bits 12..15 of an item's state) and overlays (bits 8..11).
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index) { return index << 12; }
constexpr UINT INDEXTOOVERLAYMASK(UINT index) { return index << 8; }

// The A code of a notification that has A and W variants (the W code given); any other code as it is.
UINT AnsiNotifyCode(UINT code);
