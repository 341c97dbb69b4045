// The rebar control (class "ReBarWindow32", REBARCLASSNAMEA): bands in rows, each holding a child window.
//
// Layout: the bands that are not RBBS_HIDDEN lie left to right in rows; a band starts a new row when it has
// RBBS_BREAK or when its minimum width (with its header) no longer fits in the row. A band's header is 10 pixels
// for the gripper (RBBS_GRIPPERALWAYS, or any band of a rebar with several bands, unless RBBS_NOGRIPPER) plus its
// text's width; the last band of a row takes the rest of the row. A row is as high as its highest band's child
// (cyMinChild); the bar is as high as its rows (RB_GETBARHEIGHT), 0 with nothing shown. Each band's child window is
// placed after the band's header, as high as its cyMinChild, and hidden with its band. RBBS_FIXEDBMP and the
// colours are kept. A change of the bar's height is told to the parent with RBN_HEIGHTCHANGE (WM_NOTIFY).
//
// Not done: drawing, dragging bands, chevrons, images, vertical rebars, RBBS_VARIABLEHEIGHT, Unicode.
#pragma once

#include "win/types.h"

inline constexpr const char* REBARCLASSNAMEA = "ReBarWindow32";

constexpr DWORD RBS_TOOLTIPS = 0x0100;
constexpr DWORD RBS_VARHEIGHT = 0x0200;
constexpr DWORD RBS_BANDBORDERS = 0x0400;
constexpr DWORD RBS_FIXEDORDER = 0x0800;
constexpr DWORD RBS_AUTOSIZE = 0x2000;

constexpr UINT RBBS_BREAK = 0x0001;
constexpr UINT RBBS_FIXEDSIZE = 0x0002;
constexpr UINT RBBS_CHILDEDGE = 0x0004;
constexpr UINT RBBS_HIDDEN = 0x0008;
constexpr UINT RBBS_NOVERT = 0x0010;
constexpr UINT RBBS_FIXEDBMP = 0x0020;
constexpr UINT RBBS_VARIABLEHEIGHT = 0x0040;
constexpr UINT RBBS_GRIPPERALWAYS = 0x0080;
constexpr UINT RBBS_NOGRIPPER = 0x0100;

constexpr UINT RBBIM_STYLE = 0x0001;
constexpr UINT RBBIM_COLORS = 0x0002;
constexpr UINT RBBIM_TEXT = 0x0004;
constexpr UINT RBBIM_IMAGE = 0x0008;
constexpr UINT RBBIM_CHILD = 0x0010;
constexpr UINT RBBIM_CHILDSIZE = 0x0020;
constexpr UINT RBBIM_SIZE = 0x0040;
constexpr UINT RBBIM_BACKGROUND = 0x0080;
constexpr UINT RBBIM_ID = 0x0100;
constexpr UINT RBBIM_IDEALSIZE = 0x0200;
constexpr UINT RBBIM_LPARAM = 0x0400;

constexpr UINT RB_INSERTBANDA = 0x0401;   // wParam index (-1: at the end), lParam REBARBANDINFOA*
constexpr UINT RB_DELETEBAND = 0x0402;
constexpr UINT RB_SETBANDINFOA = 0x0406;  // wParam index, lParam REBARBANDINFOA*
constexpr UINT RB_GETRECT = 0x0409;       // wParam index, lParam RECT*: the band's rectangle
constexpr UINT RB_GETBANDCOUNT = 0x040C;
constexpr UINT RB_GETROWCOUNT = 0x040D;
constexpr UINT RB_GETROWHEIGHT = 0x040E;  // wParam band index: the height of its row
constexpr UINT RB_IDTOINDEX = 0x0410;
constexpr UINT RB_GETBARHEIGHT = 0x041B;
constexpr UINT RB_GETBANDINFOA = 0x041D;
constexpr UINT RB_SHOWBAND = 0x0423;      // wParam index, lParam TRUE shows

constexpr UINT RBN_FIRST = static_cast<UINT>(-831);
constexpr UINT RBN_HEIGHTCHANGE = RBN_FIRST - 0;

struct REBARBANDINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fStyle;
  COLORREF clrFore;
  COLORREF clrBack;
  LPSTR lpText;
  UINT cch;
  int iImage;
  HWND hwndChild;
  UINT cxMinChild;
  UINT cyMinChild;
  UINT cx;
  HBITMAP hbmBack;
  UINT wID;
  UINT cyChild;
  UINT cyMaxChild;
  UINT cyIntegral;
  UINT cxIdeal;
  LPARAM lParam;
  UINT cxHeader;
};
using LPREBARBANDINFOA = REBARBANDINFOA*;
