// The image combo box (class "ComboBoxEx32"): a combo box whose entries each have a text, an image, a selected
// image, an overlay, an indent and item data.
//
// The control keeps its entries itself and answers the combo-box messages a program sends an image combo:
// CB_GETCOUNT, CB_GETCURSEL, CB_SETCURSEL, CB_GETITEMDATA, CB_SETITEMDATA, CB_GETLBTEXT, CB_GETLBTEXTLEN,
// CB_FINDSTRINGEXACT, CB_SELECTSTRING, CB_RESETCONTENT, CB_DELETESTRING (= CBEM_DELETEITEM), CB_SHOWDROPDOWN,
// CB_GETDROPPEDSTATE, CB_GETITEMHEIGHT, CB_LIMITTEXT; CBEM_GETCOMBOCONTROL answers the control itself, which takes
// those messages. With CBS_DROPDOWN (or CBS_SIMPLE) it has an edit control (identifier 1001; CBEM_GETEDITCONTROL)
// showing the selected entry's text; WM_SETTEXT and WM_GETTEXT work on that text. CBS_DROPDOWNLIST has no edit.
//
// The parent hears what a combo box would tell it (win/control_combobox.h), as WM_COMMAND with the control's
// identifier and window: an entry chosen in the open list (a click, the script's "select") gives CBN_SELCHANGE when
// the selection changed, then CBN_SELENDOK and CBN_CLOSEUP; a key that moves the selection (Up, Down, Home, End,
// Page Up, Page Down) gives CBN_SELENDOK and CBN_SELCHANGE while the list is closed, CBN_SELCHANGE while it is
// open; CBN_DROPDOWN / CBN_CLOSEUP as the list opens and closes (F4, Alt+Down, a click on the field,
// CB_SHOWDROPDOWN; Enter closes with CBN_SELENDOK, Escape with CBN_SELENDCANCEL), CBN_SETFOCUS / CBN_KILLFOCUS,
// CBN_EDITUPDATE and CBN_EDITCHANGE when the user types in the edit. CB_SETCURSEL and the CBEM_ messages send nothing but
// CBEN_INSERTITEM and CBEN_DELETEITEM (WM_NOTIFY, NMCOMBOBOXEXA). Typing in the edit and leaving it sends
// CBEN_ENDEDIT (NMCBEENDEDITA) when the text changed.
//
// Geometry: the selection field is the font's cell height + 8 pixels high. The drop-down styles (CBS_DROPDOWN,
// CBS_DROPDOWNLIST) take the height given at creation (or by a later move) as the field and the open list together,
// as a combo box does: the window is as high as the field, so a click below it reaches the control that lies there,
// and the open list lies below the window, as wide as it, one entry per row of the field's height - 2, as high as
// the rest of the given height (or its entries, when they need less). CBS_SIMPLE keeps the window it is given, its
// field at most that high. A left press on the field opens the list; while it is open the control holds the mouse
// capture: a press on an entry chooses it, a press on the field closes the list (CBN_CLOSEUP), a press anywhere else
// closes it without a choice (CBN_SELENDCANCEL, CBN_CLOSEUP) and goes no further; the capture is let go before the
// parent hears of a choice. Losing the focus or the capture closes the list as well. WS_VSCROLL is the open list's:
// the control's own window has no scroll bars.
//
// Image lists are the caller's: the control never destroys them.
//
// Not done: CBES_EX_* styles other than being stored, CBEN_GETDISPINFO callbacks (LPSTR_TEXTCALLBACK texts are
// stored as empty), CBEN_DRAGBEGIN, CB_GETDROPPEDCONTROLRECT, drawing the open list (the field alone is drawn).
#pragma once

#include "win/commctrl_common.h"
#include "win/control_combobox.h"
#include "win/types.h"

// Messages.
constexpr UINT CBEM_INSERTITEMA = WM_USER + 1;
constexpr UINT CBEM_SETIMAGELIST = WM_USER + 2;
constexpr UINT CBEM_GETIMAGELIST = WM_USER + 3;
constexpr UINT CBEM_GETITEMA = WM_USER + 4;
constexpr UINT CBEM_SETITEMA = WM_USER + 5;
constexpr UINT CBEM_DELETEITEM = CB_DELETESTRING;
constexpr UINT CBEM_GETCOMBOCONTROL = WM_USER + 6;
constexpr UINT CBEM_GETEDITCONTROL = WM_USER + 7;
constexpr UINT CBEM_SETEXSTYLE = WM_USER + 8;
constexpr UINT CBEM_GETEXSTYLE = WM_USER + 9;
constexpr UINT CBEM_GETEXTENDEDSTYLE = WM_USER + 9;
constexpr UINT CBEM_HASEDITCHANGED = WM_USER + 10;
constexpr UINT CBEM_SETEXTENDEDSTYLE = WM_USER + 14;
constexpr UINT CBEM_INSERTITEM = CBEM_INSERTITEMA;
constexpr UINT CBEM_GETITEM = CBEM_GETITEMA;
constexpr UINT CBEM_SETITEM = CBEM_SETITEMA;

// Extended styles (kept).
constexpr DWORD CBES_EX_NOEDITIMAGE = 0x00000001;
constexpr DWORD CBES_EX_NOEDITIMAGEINDENT = 0x00000002;
constexpr DWORD CBES_EX_PATHWORDBREAKPROC = 0x00000004;
constexpr DWORD CBES_EX_NOSIZELIMIT = 0x00000008;
constexpr DWORD CBES_EX_CASESENSITIVE = 0x00000010;

// Entry fields (COMBOBOXEXITEMA::mask).
constexpr UINT CBEIF_TEXT = 0x00000001;
constexpr UINT CBEIF_IMAGE = 0x00000002;
constexpr UINT CBEIF_SELECTEDIMAGE = 0x00000004;
constexpr UINT CBEIF_OVERLAY = 0x00000008;
constexpr UINT CBEIF_INDENT = 0x00000010;
constexpr UINT CBEIF_LPARAM = 0x00000020;
constexpr UINT CBEIF_DI_SETITEM = 0x10000000;

// Notifications.
constexpr UINT CBEN_GETDISPINFOA = CBEN_FIRST - 0;
constexpr UINT CBEN_INSERTITEM = CBEN_FIRST - 1;
constexpr UINT CBEN_DELETEITEM = CBEN_FIRST - 2;
constexpr UINT CBEN_BEGINEDIT = CBEN_FIRST - 4;
constexpr UINT CBEN_ENDEDITA = CBEN_FIRST - 5;
constexpr UINT CBEN_ENDEDITW = CBEN_FIRST - 6;
constexpr UINT CBEN_GETDISPINFOW = CBEN_FIRST - 7;
constexpr UINT CBEN_DRAGBEGINA = CBEN_FIRST - 8;
constexpr UINT CBEN_DRAGBEGINW = CBEN_FIRST - 9;
constexpr UINT CBEN_ENDEDIT = CBEN_ENDEDITA;
constexpr UINT CBEN_GETDISPINFO = CBEN_GETDISPINFOA;

// CBEN_ENDEDIT reasons.
constexpr int CBENF_KILLFOCUS = 1;
constexpr int CBENF_RETURN = 2;
constexpr int CBENF_ESCAPE = 3;
constexpr int CBENF_DROPDOWN = 4;
constexpr int CBEMAXSTRLEN = 260;

// Records.
struct COMBOBOXEXITEMA {
  UINT mask;
  INT_PTR iItem;  // -1 appends (CBEM_INSERTITEM)
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int iOverlay;
  int iIndent;
  LPARAM lParam;
};
using PCOMBOBOXEXITEMA = COMBOBOXEXITEMA*;
using COMBOBOXEXITEM = COMBOBOXEXITEMA;
using PCOMBOBOXEXITEM = COMBOBOXEXITEMA*;

struct NMCOMBOBOXEXA {
  NMHDR hdr;
  COMBOBOXEXITEMA ceItem;
};
using PNMCOMBOBOXEXA = NMCOMBOBOXEXA*;
using NMCOMBOBOXEX = NMCOMBOBOXEXA;

struct NMCBEENDEDITA {
  NMHDR hdr;
  BOOL fChanged;
  int iNewSelection;
  char szText[CBEMAXSTRLEN];
  int iWhy;
};
using PNMCBEENDEDITA = NMCBEENDEDITA*;
using NMCBEENDEDIT = NMCBEENDEDITA;
