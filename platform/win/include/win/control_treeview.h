// The tree view (class "SysTreeView32"): a hierarchy of items, each with a text, an image and a selected image,
// a state, item data and a children flag.
//
// Items. An HTREEITEM names an item for as long as it exists (handles are never reused). TVM_INSERTITEM places an
// item under hParent (TVI_ROOT or null: the top level) after hInsertAfter: TVI_FIRST, TVI_LAST, TVI_SORT (before
// the first sibling whose text is greater, compared without case) or a sibling (a handle that is not a sibling of
// that parent fails the insertion). LPSTR_TEXTCALLBACK, I_IMAGECALLBACK and I_CHILDRENCALLBACK ask the parent
// with TVN_GETDISPINFO when the value is needed (TVIF_DI_SETITEM in the answer keeps it). The children flag
// (cChildren) decides whether an item without children shows an expand button; an item with children always has
// one. Deleting an item deletes its children first (TVN_DELETEITEM for each, children before their parent, with
// the item's data in itemOld); TVI_ROOT deletes everything (the selection goes without a word); destroying the
// control deletes every item likewise. Deleting the selected item (or an ancestor of it) first selects another -
// the deleted item's next sibling, else its parent, else its previous sibling - with TVN_SELCHANGING /
// TVN_SELCHANGED (action TVC_UNKNOWN).
//
// Expanding (TVM_EXPAND, the expand button, + - * on the keypad, Right and Left, a double click): TVN_ITEMEXPANDING
// (action TVE_EXPAND or TVE_COLLAPSE; a nonzero answer leaves the item as it is and TVM_EXPAND answers FALSE),
// then the state changes (TVIS_EXPANDED, and TVIS_EXPANDEDONCE at the first expansion), then TVN_ITEMEXPANDED.
// TVM_EXPAND sends the notifications only while the item lacks TVIS_EXPANDEDONCE (the user's actions always send
// them). An item that has no children once TVN_ITEMEXPANDING is answered does not expand (FALSE, no
// TVN_ITEMEXPANDED); one without children and without the children flag is not even asked about.
// TVE_COLLAPSE | TVE_COLLAPSERESET collapses, deletes the children and clears TVIS_EXPANDEDONCE. Collapsing an
// item whose descendant is selected selects the item.
//
// Selection (TVM_SELECTITEM with TVGN_CARET, the mouse, the keyboard): TVN_SELCHANGING with itemOld and itemNew (a
// nonzero answer keeps the old selection, and TVM_SELECTITEM answers FALSE), the states change (TVIS_SELECTED),
// TVN_SELCHANGED, and then the collapsed ancestors of the new item are expanded (each with TVN_ITEMEXPANDING /
// TVN_ITEMEXPANDED) and it is scrolled into view. The action is TVC_BYMOUSE, TVC_BYKEYBOARD or TVC_UNKNOWN.
// Selecting the selected item sends nothing. TVGN_DROPHILITE moves TVIS_DROPHILITED (no notification);
// TVGN_FIRSTVISIBLE scrolls the item to the top (as far as the rows below fill the client area).
//
// Geometry (client coordinates). Every visible item (all its ancestors expanded) has a row as high as the larger of
// the font's cell height + 3 and the normal image list's image height (TVM_SETITEMHEIGHT sets it), from y = 0 for
// the first visible item at the scrolled top. Within a row, an item at depth d (top level 0) starts with its
// indent area of (d + 1) x indent pixels (d x indent without TVS_LINESATROOT; indent 19 unless TVM_SETINDENT),
// the last indent step holding the expand button; then the state image (when a state list is set), the image
// (when a normal list is set; its width + 3), and the label (text width + 6). TVM_GETITEMRECT: with wParam TRUE the
// label, with FALSE the whole row across the client area. TVM_HITTEST answers the item of the row with
// TVHT_ONITEMINDENT, TVHT_ONITEMBUTTON, TVHT_ONITEMSTATEICON, TVHT_ONITEMICON, TVHT_ONITEMLABEL or
// TVHT_ONITEMRIGHT, TVHT_NOWHERE below the last row, and TVHT_ABOVE / TVHT_BELOW / TVHT_TOLEFT / TVHT_TORIGHT
// outside the client area.
//
// Mouse (the control takes the focus at every press: NM_SETFOCUS; NM_KILLFOCUS when it loses it). A left press on
// an expand button toggles the item. A press on an item captures the mouse: moving 4 pixels or more with the
// button down sends TVN_BEGINDRAG (NMTREEVIEW: itemNew the item, ptDrag the press point; unless
// TVS_DISABLEDRAGDROP) and ends the press; the release sends NM_CLICK and, when that answers 0, selects the item
// (TVC_BYMOUSE) - or, with TVS_EDITLABELS, starts editing when it was selected already. A press on a state image
// with TVS_CHECKBOXES toggles the state image between 1 and 2. A double click sends NM_DBLCLK; when that answers 0
// and the point is on an item, the item expands or collapses. The right button sends NM_RCLICK at its release
// (TVN_BEGINRDRAG is not sent); when that answers 0, WM_CONTEXTMENU (the control, the cursor's screen position)
// follows. A press on empty space sends NM_CLICK at the release and selects nothing.
//
// Keyboard: every key first sends TVN_KEYDOWN. Up and Down move the selection to the previous and next visible
// item, Home and End to the first and last, Page Up and Page Down by a page, Left collapses an expanded item or
// goes to the parent, Right expands a collapsed item or goes to its first child, + and - (the keypad's and the
// main keyboard's) expand and collapse, * expands the item and its descendants. Enter sends NM_RETURN; F2 edits
// the label with TVS_EDITLABELS.
//
// Label editing (TVM_EDITLABEL, F2): TVN_BEGINLABELEDIT (nonzero: no edit), then an edit control (identifier 1)
// over the label with the item's text, all selected and focused; TVM_GETEDITCONTROL answers it. Enter or the
// edit losing the focus ends it with TVN_ENDLABELEDIT carrying the new text (a nonzero answer stores it); Escape
// and TVM_ENDEDITLABELNOW with TRUE send it with a null pszText. The edit is destroyed after the notification.
//
// Dragging is the program's: on TVN_BEGINDRAG it takes an image (TVM_CREATEDRAGIMAGE: an image list the caller
// owns, one image of the item's icon and text) and runs the image-list drag (win/imagelist_drag.h).
//
// Image lists are the caller's: the control never destroys them.
//
// Painting (WM_PAINT): each visible row's image and text are drawn on the recording device context (no lines or
// buttons).
//
// Not done: tooltips, insert marks, TVS_SINGLEEXPAND, TVS_TRACKSELECT, TVS_FULLROWSELECT's look, horizontal
// scrolling, incremental search, custom draw, TVN_BEGINRDRAG, TVN_GETINFOTIP, TVM_SETSCROLLTIME, checked state
// images beyond 1 and 2 cycling.
#pragma once

#include "win/commctrl_common.h"
#include "win/types.h"

// Styles.
constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TVS_RTLREADING = 0x0040;
constexpr DWORD TVS_NOTOOLTIPS = 0x0080;
constexpr DWORD TVS_CHECKBOXES = 0x0100;
constexpr DWORD TVS_TRACKSELECT = 0x0200;
constexpr DWORD TVS_SINGLEEXPAND = 0x0400;
constexpr DWORD TVS_INFOTIP = 0x0800;
constexpr DWORD TVS_FULLROWSELECT = 0x1000;
constexpr DWORD TVS_NOSCROLL = 0x2000;
constexpr DWORD TVS_NONEVENHEIGHT = 0x4000;
constexpr DWORD TVS_NOHSCROLL = 0x8000;

// Messages.
constexpr UINT TV_FIRST = 0x1100;
constexpr UINT TVM_INSERTITEMA = TV_FIRST + 0;
constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
constexpr UINT TVM_EXPAND = TV_FIRST + 2;
constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
constexpr UINT TVM_SETINDENT = TV_FIRST + 7;
constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
constexpr UINT TVM_GETITEMA = TV_FIRST + 12;
constexpr UINT TVM_SETITEMA = TV_FIRST + 13;
constexpr UINT TVM_EDITLABELA = TV_FIRST + 14;
constexpr UINT TVM_GETEDITCONTROL = TV_FIRST + 15;
constexpr UINT TVM_GETVISIBLECOUNT = TV_FIRST + 16;
constexpr UINT TVM_HITTEST = TV_FIRST + 17;
constexpr UINT TVM_CREATEDRAGIMAGE = TV_FIRST + 18;
constexpr UINT TVM_SORTCHILDREN = TV_FIRST + 19;
constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
constexpr UINT TVM_SORTCHILDRENCB = TV_FIRST + 21;
constexpr UINT TVM_ENDEDITLABELNOW = TV_FIRST + 22;
constexpr UINT TVM_SETITEMHEIGHT = TV_FIRST + 27;
constexpr UINT TVM_GETITEMHEIGHT = TV_FIRST + 28;
constexpr UINT TVM_SETBKCOLOR = TV_FIRST + 29;
constexpr UINT TVM_SETTEXTCOLOR = TV_FIRST + 30;
constexpr UINT TVM_GETBKCOLOR = TV_FIRST + 31;
constexpr UINT TVM_GETTEXTCOLOR = TV_FIRST + 32;
constexpr UINT TVM_GETITEMSTATE = TV_FIRST + 39;
constexpr UINT TVM_INSERTITEM = TVM_INSERTITEMA;
constexpr UINT TVM_GETITEM = TVM_GETITEMA;
constexpr UINT TVM_SETITEM = TVM_SETITEMA;
constexpr UINT TVM_EDITLABEL = TVM_EDITLABELA;

// Item fields (TVITEMA::mask).
constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;
constexpr UINT TVIF_INTEGRAL = 0x0080;
constexpr UINT TVIF_DI_SETITEM = 0x1000;

// Item states.
constexpr UINT TVIS_FOCUSED = 0x0001;
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
constexpr UINT TVIS_EXPANDPARTIAL = 0x0080;
constexpr UINT TVIS_OVERLAYMASK = 0x0F00;
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT TVIS_USERMASK = 0xF000;

// Special items.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<INT_PTR>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<INT_PTR>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<INT_PTR>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<INT_PTR>(-0x0FFFD));

// TVM_EXPAND actions.
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;
constexpr UINT TVE_EXPANDPARTIAL = 0x4000;
constexpr UINT TVE_COLLAPSERESET = 0x8000;

// TVM_GETNEXTITEM / TVM_SELECTITEM.
constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr UINT TVGN_DROPHILITE = 0x0008;
constexpr UINT TVGN_CARET = 0x0009;
constexpr UINT TVGN_LASTVISIBLE = 0x000A;

// Image lists.
constexpr WPARAM TVSIL_NORMAL = 0;
constexpr WPARAM TVSIL_STATE = 2;

// Hit-test answers.
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
constexpr UINT TVHT_ABOVE = 0x0100;
constexpr UINT TVHT_BELOW = 0x0200;
constexpr UINT TVHT_TORIGHT = 0x0400;
constexpr UINT TVHT_TOLEFT = 0x0800;

// NMTREEVIEW::action of the selection notifications.
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;

// Notifications.
constexpr UINT TVN_SELCHANGINGA = TVN_FIRST - 1;
constexpr UINT TVN_SELCHANGEDA = TVN_FIRST - 2;
constexpr UINT TVN_GETDISPINFOA = TVN_FIRST - 3;
constexpr UINT TVN_SETDISPINFOA = TVN_FIRST - 4;
constexpr UINT TVN_ITEMEXPANDINGA = TVN_FIRST - 5;
constexpr UINT TVN_ITEMEXPANDEDA = TVN_FIRST - 6;
constexpr UINT TVN_BEGINDRAGA = TVN_FIRST - 7;
constexpr UINT TVN_BEGINRDRAGA = TVN_FIRST - 8;
constexpr UINT TVN_DELETEITEMA = TVN_FIRST - 9;
constexpr UINT TVN_BEGINLABELEDITA = TVN_FIRST - 10;
constexpr UINT TVN_ENDLABELEDITA = TVN_FIRST - 11;
constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;
constexpr UINT TVN_SELCHANGINGW = TVN_FIRST - 50;
constexpr UINT TVN_SELCHANGEDW = TVN_FIRST - 51;
constexpr UINT TVN_GETDISPINFOW = TVN_FIRST - 52;
constexpr UINT TVN_SETDISPINFOW = TVN_FIRST - 53;
constexpr UINT TVN_ITEMEXPANDINGW = TVN_FIRST - 54;
constexpr UINT TVN_ITEMEXPANDEDW = TVN_FIRST - 55;
constexpr UINT TVN_BEGINDRAGW = TVN_FIRST - 56;
constexpr UINT TVN_BEGINRDRAGW = TVN_FIRST - 57;
constexpr UINT TVN_DELETEITEMW = TVN_FIRST - 58;
constexpr UINT TVN_BEGINLABELEDITW = TVN_FIRST - 59;
constexpr UINT TVN_ENDLABELEDITW = TVN_FIRST - 60;
constexpr UINT TVN_SELCHANGING = TVN_SELCHANGINGA;
constexpr UINT TVN_SELCHANGED = TVN_SELCHANGEDA;
constexpr UINT TVN_GETDISPINFO = TVN_GETDISPINFOA;
constexpr UINT TVN_SETDISPINFO = TVN_SETDISPINFOA;
constexpr UINT TVN_ITEMEXPANDING = TVN_ITEMEXPANDINGA;
constexpr UINT TVN_ITEMEXPANDED = TVN_ITEMEXPANDEDA;
constexpr UINT TVN_BEGINDRAG = TVN_BEGINDRAGA;
constexpr UINT TVN_BEGINRDRAG = TVN_BEGINRDRAGA;
constexpr UINT TVN_DELETEITEM = TVN_DELETEITEMA;
constexpr UINT TVN_BEGINLABELEDIT = TVN_BEGINLABELEDITA;
constexpr UINT TVN_ENDLABELEDIT = TVN_ENDLABELEDITA;

// Records.
struct TVITEMA {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
};
using LPTVITEMA = TVITEMA*;
using TVITEM = TVITEMA;
using LPTVITEM = TVITEMA*;
using TV_ITEM = TVITEMA;

struct TVINSERTSTRUCTA {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEMA item;
};
using LPTVINSERTSTRUCTA = TVINSERTSTRUCTA*;
using TVINSERTSTRUCT = TVINSERTSTRUCTA;
using LPTVINSERTSTRUCT = TVINSERTSTRUCTA*;
using TV_INSERTSTRUCT = TVINSERTSTRUCTA;

struct TVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
};
using LPTVHITTESTINFO = TVHITTESTINFO*;
using TV_HITTESTINFO = TVHITTESTINFO;

struct NMTREEVIEWA {
  NMHDR hdr;
  UINT action;
  TVITEMA itemOld;
  TVITEMA itemNew;
  POINT ptDrag;
};
using LPNMTREEVIEWA = NMTREEVIEWA*;
using NMTREEVIEW = NMTREEVIEWA;
using LPNMTREEVIEW = NMTREEVIEWA*;
using NM_TREEVIEW = NMTREEVIEWA;

struct NMTVDISPINFOA {
  NMHDR hdr;
  TVITEMA item;
};
using LPNMTVDISPINFOA = NMTVDISPINFOA*;
using NMTVDISPINFO = NMTVDISPINFOA;
using TV_DISPINFO = NMTVDISPINFOA;

struct NMTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
using LPNMTVKEYDOWN = NMTVKEYDOWN*;
using TV_KEYDOWN = NMTVKEYDOWN;

// TVM_SORTCHILDRENCB: a negative answer puts the first item first.
using PFNTVCOMPARE = int (*)(LPARAM item1, LPARAM item2, LPARAM sortParam);
struct TVSORTCB {
  HTREEITEM hParent;
  PFNTVCOMPARE lpfnCompare;
  LPARAM lParam;
};
using LPTVSORTCB = TVSORTCB*;
