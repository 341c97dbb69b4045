// The list view (class "SysListView32"): items with sub-items in columns, shown as a report (LVS_REPORT) or as
// icons, small icons or a list.
//
// Items. Each item has a text per column (the item's own text is column 0's; LPSTR_TEXTCALLBACK asks the parent
// with LVN_GETDISPINFO whenever the text is needed, and LVIF_DI_SETITEM in the answer keeps it), an image
// (I_IMAGECALLBACK likewise), a state (LVIS_*, with the state image index in bits 12..15 and the overlay in bits
// 8..11), an indent and item data (lParam). Texts of columns other than 0 belong to the column position: inserting
// or deleting a column inserts or removes that text in every item; deleting column 0 while others remain drops
// column 1's texts, the item texts then showing under the column that moved to 0. LVS_SORTASCENDING /
// LVS_SORTDESCENDING place inserted items by their stored text, compared without case. LVM_SORTITEMS is stable.
//
// Selection and focus. States change through LVM_SETITEMSTATE, LVM_SETITEM and the user; each item whose state
// changes gets LVN_ITEMCHANGING (a nonzero answer keeps that item as it is) and then LVN_ITEMCHANGED, both with an
// NMLISTVIEW whose uOldState and uNewState are the item's whole states and uChanged LVIF_STATE (changes of the
// item's own text, image, data or indent by LVM_SETITEM / LVM_SETITEMTEXT are told the same way, with their LVIF_
// bits in uChanged; sub-item texts change silently). One item at most
// has the focus (giving it to another first takes it from the old one, inside the new item's pair of
// notifications); with LVS_SINGLESEL one item at most is selected (selecting one deselects the others first, also
// inside). Moving the focus and selection to item n, as the keyboard and a plain click do, deselects the other
// items first and then sets LVIS_SELECTED | LVIS_FOCUSED on n. Inserting and deleting items send LVN_INSERTITEM
// (after) and LVN_DELETEITEM (before, with the item data); LVM_DELETEALLITEMS and the destruction of the control
// send LVN_DELETEALLITEMS and, unless it answered nonzero, LVN_DELETEITEM for each item, last first.
//
// Check boxes (LVS_EX_CHECKBOXES): a state image list of two images (unchecked, checked) that the control owns;
// every item has state image 1 or 2. A click on the state image or Space toggles it (as a state change).
//
// Geometry (client coordinates). Report view: the header (the child LVM_GETHEADER answers, identifier 0) is as
// high as the font's cell height + 8 (none with LVS_NOCOLUMNHEADER), rows follow it, each as high as the larger of
// the font's cell height + 2 and the small image list's image height (LVS_OWNERDRAWFIXED: as the parent answers
// WM_MEASUREITEM, asked at creation and when the font changes); row r of the view is item top index + r. Columns
// lie left to right from x = -horizontal scroll. Column 0 holds, from its left edge, the state image, the small
// icon (when a small image list is set) and the label. Icon view: cells of max(icon width + 32, 75) by icon height
// + two text lines + 6, left to right, as many per row as the client width holds. Small icon view: cells of small
// icon + 2 + the widest text + 10 by the row height, left to right. List view: columns of rows top to bottom, as
// wide as the widest item. LVM_GETITEMRECT: LVIR_BOUNDS the whole row or cell, LVIR_ICON the icon part, LVIR_LABEL
// the label (report view: column 0 from the end of the icon), LVIR_SELECTBOUNDS icon and label. LVM_GETSUBITEMRECT
// with sub-item 0 answers those of the item (LVIR_BOUNDS: the whole row), otherwise the column's part of the row.
//
// Hit tests. LVM_HITTEST answers the item whose row holds the point (report view: within the columns' total
// width) with LVHT_ONITEMSTATEICON, LVHT_ONITEMICON or LVHT_ONITEMLABEL (the label also for points in columns
// other than 0), LVHT_NOWHERE inside the client area elsewhere, LVHT_ABOVE / LVHT_BELOW / LVHT_TOLEFT /
// LVHT_TORIGHT outside it. LVM_SUBITEMHITTEST also answers the column.
//
// Mouse (the control takes the focus at every press: NM_SETFOCUS, and NM_KILLFOCUS when it loses it). A left press
// on an item selects it as the keyboard does (with Ctrl: toggles it; with Shift: selects the range from the
// selection mark; without LVS_EX_FULLROWSELECT only a press on column 0's icon or label counts as on the item),
// on the check box toggles it, on empty space deselects all (without Ctrl or Shift); the mouse is captured. Moving
// 4 pixels or more with the button down from a press on an item sends LVN_BEGINDRAG (NMLISTVIEW with the item and
// the press point) and ends the press; otherwise the release sends NM_CLICK. A double click sends NM_DBLCLK (after
// the selection of its press) and LVN_ITEMACTIVATE when it is on an item. The right button selects an unselected
// item under it at the press, and at the release sends NM_RCLICK; when that answers 0, WM_CONTEXTMENU (the control,
// the cursor's screen position) follows. NM_CLICK, NM_DBLCLK and NM_RCLICK carry an NMITEMACTIVATE: the item and
// column under the point (-1 when none), the point, and LVKF_SHIFT / LVKF_CONTROL / LVKF_ALT.
//
// Keyboard: every key first sends LVN_KEYDOWN. Up, Down, Home, End, Page Up and Page Down (report and list views;
// Left and Right in the icon views step by one) move the focus and selection; with Shift the selection runs from
// the selection mark, with Ctrl only the focus moves; the item moved to is scrolled into view. Space toggles the
// focused item's check box (LVS_EX_CHECKBOXES), else with Ctrl toggles its selection. Enter sends NM_RETURN and,
// with an item focused, LVN_ITEMACTIVATE.
//
// Label editing (LVM_EDITLABEL, or F2 and a click on the focused selected item's label with LVS_EDITLABELS): sends
// LVN_BEGINLABELEDIT (nonzero: no edit) and makes an edit control (identifier 1) over the label with the text, all
// selected and focused; LVM_GETEDITCONTROL answers it. Enter or the edit losing the focus ends the edit with
// LVN_ENDLABELEDIT carrying the new text (a nonzero answer stores it); Escape sends LVN_ENDLABELEDIT with a null
// pszText. The edit is destroyed after the notification.
//
// Painting (WM_PAINT): with LVS_OWNERDRAWFIXED in report view, the parent gets WM_DRAWITEM (ODT_LISTVIEW,
// ODA_DRAWENTIRE, ODS_SELECTED for a selected item, ODS_FOCUS for the focused item while the control has the
// focus, rcItem the item's bounds, itemData its lParam) for each row that meets the update area, top to bottom.
// Otherwise each item's image and texts are drawn on the recording device context (background, images with
// ImageList_Draw, texts with DrawTextA, grid lines with LVS_EX_GRIDLINES).
//
// Scrolling: report and list views scroll by whole items vertically (LVM_SCROLL's dy in pixels is rounded to
// rows; WM_VSCROLL with SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_TOP, SB_BOTTOM and SB_THUMBPOSITION) and
// by pixels horizontally (LVM_SCROLL's dx; WM_HSCROLL lines of 8 pixels), never beyond the content.
// LVM_ENSUREVISIBLE scrolls the least that shows the item.
//
// Image lists: the control destroys the normal, small and state image lists it holds when it is destroyed, unless
// LVS_SHAREIMAGELISTS; LVM_SETIMAGELIST answers the list it replaces (the caller's then). The check-box state
// list is always the control's own.
//
// Not done: virtual lists (LVS_OWNERDATA), groups, tiles, working areas, item positions set by the program
// (LVM_SETITEMPOSITION is refused), marquee selection, hot tracking, info tips, custom draw, column reordering by
// drag (LVM_SETCOLUMNORDERARRAY orders the header and the columns), incremental search, background
// images, LVM_SORTITEMSEX, the callback mask (kept, not used), scroll bars (no WS_VSCROLL / WS_HSCROLL ranges),
// LVN_BEGINRDRAG, label-edit timers (a click starts the edit at once), the icon views' label widths of callback
// texts (measured as empty).
#pragma once

#include "win/commctrl_common.h"
#include "win/control_header.h"
#include "win/types.h"

// Styles.
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_SORTASCENDING = 0x0010;
constexpr DWORD LVS_SORTDESCENDING = 0x0020;
constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
constexpr DWORD LVS_NOLABELWRAP = 0x0080;
constexpr DWORD LVS_AUTOARRANGE = 0x0100;
constexpr DWORD LVS_EDITLABELS = 0x0200;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
constexpr DWORD LVS_ALIGNTOP = 0x0000;
constexpr DWORD LVS_ALIGNLEFT = 0x0800;
constexpr DWORD LVS_OWNERDATA = 0x1000;
constexpr DWORD LVS_NOSCROLL = 0x2000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

// Extended styles (LVM_SETEXTENDEDLISTVIEWSTYLE).
constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x00000002;
constexpr DWORD LVS_EX_CHECKBOXES = 0x00000004;
constexpr DWORD LVS_EX_TRACKSELECT = 0x00000008;
constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x00000010;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x00000040;
constexpr DWORD LVS_EX_TWOCLICKACTIVATE = 0x00000080;
constexpr DWORD LVS_EX_INFOTIP = 0x00000400;
constexpr DWORD LVS_EX_LABELTIP = 0x00004000;
constexpr DWORD LVS_EX_DOUBLEBUFFER = 0x00010000;

// Messages.
constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_GETITEMA = LVM_FIRST + 5;
constexpr UINT LVM_SETITEMA = LVM_FIRST + 6;
constexpr UINT LVM_INSERTITEMA = LVM_FIRST + 7;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETCALLBACKMASK = LVM_FIRST + 10;
constexpr UINT LVM_SETCALLBACKMASK = LVM_FIRST + 11;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
constexpr UINT LVM_FINDITEMA = LVM_FIRST + 13;
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
constexpr UINT LVM_SETITEMPOSITION = LVM_FIRST + 15;
constexpr UINT LVM_GETITEMPOSITION = LVM_FIRST + 16;
constexpr UINT LVM_GETSTRINGWIDTHA = LVM_FIRST + 17;
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
constexpr UINT LVM_ARRANGE = LVM_FIRST + 22;
constexpr UINT LVM_EDITLABELA = LVM_FIRST + 23;
constexpr UINT LVM_GETEDITCONTROL = LVM_FIRST + 24;
constexpr UINT LVM_GETCOLUMNA = LVM_FIRST + 25;
constexpr UINT LVM_SETCOLUMNA = LVM_FIRST + 26;
constexpr UINT LVM_INSERTCOLUMNA = LVM_FIRST + 27;
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
constexpr UINT LVM_CREATEDRAGIMAGE = LVM_FIRST + 33;
constexpr UINT LVM_GETVIEWRECT = LVM_FIRST + 34;
constexpr UINT LVM_GETTEXTCOLOR = LVM_FIRST + 35;
constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
constexpr UINT LVM_GETTEXTBKCOLOR = LVM_FIRST + 37;
constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
constexpr UINT LVM_GETORIGIN = LVM_FIRST + 41;
constexpr UINT LVM_UPDATE = LVM_FIRST + 42;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
constexpr UINT LVM_GETITEMTEXTA = LVM_FIRST + 45;
constexpr UINT LVM_SETITEMTEXTA = LVM_FIRST + 46;
constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;
constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
constexpr UINT LVM_SETITEMPOSITION32 = LVM_FIRST + 49;
constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
constexpr UINT LVM_GETITEMSPACING = LVM_FIRST + 51;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;
constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;
constexpr UINT LVM_SETCOLUMNORDERARRAY = LVM_FIRST + 58;
constexpr UINT LVM_GETCOLUMNORDERARRAY = LVM_FIRST + 59;
constexpr UINT LVM_GETSELECTIONMARK = LVM_FIRST + 66;
constexpr UINT LVM_SETSELECTIONMARK = LVM_FIRST + 67;
constexpr UINT LVM_GETITEM = LVM_GETITEMA;
constexpr UINT LVM_SETITEM = LVM_SETITEMA;
constexpr UINT LVM_INSERTITEM = LVM_INSERTITEMA;
constexpr UINT LVM_FINDITEM = LVM_FINDITEMA;
constexpr UINT LVM_GETSTRINGWIDTH = LVM_GETSTRINGWIDTHA;
constexpr UINT LVM_EDITLABEL = LVM_EDITLABELA;
constexpr UINT LVM_GETCOLUMN = LVM_GETCOLUMNA;
constexpr UINT LVM_SETCOLUMN = LVM_SETCOLUMNA;
constexpr UINT LVM_INSERTCOLUMN = LVM_INSERTCOLUMNA;
constexpr UINT LVM_GETITEMTEXT = LVM_GETITEMTEXTA;
constexpr UINT LVM_SETITEMTEXT = LVM_SETITEMTEXTA;

// Item fields (LVITEMA::mask).
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIF_INDENT = 0x0010;
constexpr UINT LVIF_NORECOMPUTE = 0x0800;
constexpr UINT LVIF_DI_SETITEM = 0x1000;

// Item states.
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;
constexpr UINT LVIS_ACTIVATING = 0x0020;
constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;

// LVM_GETNEXTITEM flags.
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVNI_CUT = 0x0004;
constexpr UINT LVNI_DROPHILITED = 0x0008;
constexpr UINT LVNI_ABOVE = 0x0100;
constexpr UINT LVNI_BELOW = 0x0200;
constexpr UINT LVNI_TOLEFT = 0x0400;
constexpr UINT LVNI_TORIGHT = 0x0800;

// Image lists.
constexpr WPARAM LVSIL_NORMAL = 0;
constexpr WPARAM LVSIL_SMALL = 1;
constexpr WPARAM LVSIL_STATE = 2;

// LVM_GETITEMRECT / LVM_GETSUBITEMRECT parts.
constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
constexpr int LVIR_SELECTBOUNDS = 3;

// Hit-test answers.
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
constexpr UINT LVHT_ABOVE = 0x0008;
constexpr UINT LVHT_BELOW = 0x0010;
constexpr UINT LVHT_TORIGHT = 0x0020;
constexpr UINT LVHT_TOLEFT = 0x0040;

// Columns (LVCOLUMNA::mask, fmt).
constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr UINT LVCF_IMAGE = 0x0010;
constexpr UINT LVCF_ORDER = 0x0020;
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
constexpr int LVCFMT_JUSTIFYMASK = 0x0003;
constexpr int LVCFMT_IMAGE = 0x0800;
constexpr int LVCFMT_BITMAP_ON_RIGHT = 0x1000;
constexpr int LVCFMT_COL_HAS_IMAGES = 0x8000;
// LVM_SETCOLUMNWIDTH: the width of the widest text of the column (+ 12; column 0 also the icon), or for
// LVSCW_AUTOSIZE_USEHEADER the larger of that and the title's width (+ 12); the last column then reaches the
// client area's right edge when it is narrower.
constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// LVM_ARRANGE.
constexpr WPARAM LVA_DEFAULT = 0x0000;
constexpr WPARAM LVA_ALIGNLEFT = 0x0001;
constexpr WPARAM LVA_ALIGNTOP = 0x0002;
constexpr WPARAM LVA_SNAPTOGRID = 0x0005;

// LVM_FINDITEM.
constexpr UINT LVFI_PARAM = 0x0001;
constexpr UINT LVFI_STRING = 0x0002;
constexpr UINT LVFI_PARTIAL = 0x0008;
constexpr UINT LVFI_WRAP = 0x0020;
constexpr UINT LVFI_NEARESTXY = 0x0040;

// NMITEMACTIVATE::uKeyFlags.
constexpr UINT LVKF_ALT = 0x0001;
constexpr UINT LVKF_CONTROL = 0x0002;
constexpr UINT LVKF_SHIFT = 0x0004;

// Notifications.
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
constexpr UINT LVN_BEGINLABELEDITA = LVN_FIRST - 5;
constexpr UINT LVN_ENDLABELEDITA = LVN_FIRST - 6;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_BEGINDRAG = LVN_FIRST - 9;
constexpr UINT LVN_BEGINRDRAG = LVN_FIRST - 11;
constexpr UINT LVN_ITEMACTIVATE = LVN_FIRST - 14;
constexpr UINT LVN_GETDISPINFOA = LVN_FIRST - 50;
constexpr UINT LVN_SETDISPINFOA = LVN_FIRST - 51;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
constexpr UINT LVN_BEGINLABELEDITW = LVN_FIRST - 75;
constexpr UINT LVN_ENDLABELEDITW = LVN_FIRST - 76;
constexpr UINT LVN_GETDISPINFOW = LVN_FIRST - 77;
constexpr UINT LVN_SETDISPINFOW = LVN_FIRST - 78;
constexpr UINT LVN_BEGINLABELEDIT = LVN_BEGINLABELEDITA;
constexpr UINT LVN_ENDLABELEDIT = LVN_ENDLABELEDITA;
constexpr UINT LVN_GETDISPINFO = LVN_GETDISPINFOA;
constexpr UINT LVN_SETDISPINFO = LVN_SETDISPINFOA;

// Records.
struct LVITEMA {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
};
using LPLVITEMA = LVITEMA*;
using LVITEM = LVITEMA;
using LPLVITEM = LVITEMA*;
using LV_ITEM = LVITEMA;

struct LVCOLUMNA {
  UINT mask;
  int fmt;
  int cx;
  LPSTR pszText;
  int cchTextMax;
  int iSubItem;
  int iImage;
  int iOrder;
};
using LPLVCOLUMNA = LVCOLUMNA*;
using LVCOLUMN = LVCOLUMNA;
using LPLVCOLUMN = LVCOLUMNA*;
using LV_COLUMN = LVCOLUMNA;

struct LVHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
  int iSubItem;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;

struct LVFINDINFOA {
  UINT flags;
  LPCSTR psz;
  LPARAM lParam;
  POINT pt;
  UINT vkDirection;
};
using LVFINDINFO = LVFINDINFOA;

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;
using NM_LISTVIEW = NMLISTVIEW;

struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

struct NMLVDISPINFOA {
  NMHDR hdr;
  LVITEMA item;
};
using LPNMLVDISPINFOA = NMLVDISPINFOA*;
using NMLVDISPINFO = NMLVDISPINFOA;
using LV_DISPINFO = NMLVDISPINFOA;

struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
using LPNMLVKEYDOWN = NMLVKEYDOWN*;
using LV_KEYDOWN = NMLVKEYDOWN;

// LVM_SORTITEMS: a negative answer puts the first item first.
using PFNLVCOMPARE = int (*)(LPARAM item1, LPARAM item2, LPARAM sortParam);
