// The private messages of the editable list view and its in-place edit, and the records some of them point at.
//
// None of these is sent or posted. A control builds a message record (MSG, with PrivateMessage below) and hands it
// to the PreTranslateMessage of the window object it talks to; that call's answer is the control's answer. The
// in-place edit instead rewrites the key message being pre-translated, so the walk from the edit up through its
// parents delivers the rewritten record to the list (or to the dialog that holds a lone edit).
#pragma once

#include "mfc/string.h"
#include "win/messages.h"
#include "win/types.h"

// From the in-place edit (window handle: the edit box).
constexpr UINT kInPlaceEnter = 32818;      // Enter; wParam the key, lParam as the key message
constexpr UINT kInPlaceCancel = 32819;     // Esc, or Tab when Tab does not move on; wParam the key
constexpr UINT kInPlaceFocusLost = 32820;  // focus lost (notify on); lParam 1 when the text was modified;
                                           // pt the cursor in the edit's parent's client coordinates
constexpr UINT kInPlaceTabNext = 32821;    // Tab with Tab to next; wParam the key

// Between the pop-up, the list and the list's owner.
constexpr UINT kPopupEntryChosen = 32968;  // pop-up to list: lParam the clicked entry's index
constexpr UINT kCellChanged = 32969;       // list to owner: wParam column, lParam row, time the chosen entry's
                                           // index or -1 for a typed text; a zero answer to a typed text puts
                                           // the old text back
constexpr UINT kDeleteRequest = 32970;     // list to owner: lParam the focused row (nonzero: delete it); or from
                                           // the pop-up's list box: lParam an EditListCellText* (nonzero: remove
                                           // the entry); pop-up to list: wParam the entry's text, lParam its index
constexpr UINT kCellValidate = 32971;      // list to owner: lParam an EditListCellText*; zero keeps the edit open
constexpr UINT kEmptyClick = 32972;        // list to owner: a left click below the rows; the answer is ignored
constexpr UINT kContextMenuOpening = 32973;  // list to owner: lParam the sub-menu (CMenu*); the answer is ignored

// The time field of kCellChanged for a typed text.
constexpr DWORD kTypedText = 0xFFFFFFFF;

// What kCellValidate and the pop-up's kDeleteRequest point at, valid for the call only.
struct EditListCellText {
  int row = -1;
  int column = -1;
  CString text;
};

// The record of a private message with the fields given and the cursor position (screen coordinates) as its point.
MSG PrivateMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD time);
