// CEditListCtrl: a report-style list view whose cells can be edited in place. A click on an editable cell opens an
// in-place edit (CInPlaceEdit) over it; a cell with a list of values shows a drop-down button (CImageButton) at
// its right end, which opens a pop-up (CPopupList) of values that the cell's fill procedure puts in.
//
// Rows. Each row's item data is its row object, an EditListCell the list owns from SetItemData on (see
// controls/edit_list_cell.h); the row object describes column 0, its children the other columns.
//
// Clicks. Column 0 of a row that is not selected only selects it; a second click edits it (only on the editable
// row when one is set). Other columns are edited at the first click while the sub-item mode is -1 or 1. A cell
// that is typed into opens the edit with its text, kept as the old text.
//
// The owner (the list's parent) hears from the list through its PreTranslateMessage (controls/edit_list_messages.h):
//   kCellChanged      a cell's text was stored; wParam column, lParam row, time -1 for a typed text (a zero
//                     answer puts the old text back) or the index of the pop-up entry chosen (answer unused)
//   kCellValidate     before a typed text is stored, with validate on (zero: the edit stays open, text selected)
//   kDeleteRequest    Delete on the list's focused selected row (rows deletable; nonzero deletes the row, and the
//                     row now at that place, or the new last row, is selected), or on a pop-up entry (pop-up
//                     deletes; nonzero removes the entry)
//   kEmptyClick       a left click below the rows (report empty clicks on)
//   kContextMenuOpening  before the context menu (context menu on) is tracked
// The value pop-up belongs to the cell whose button opened it: a chosen entry is written into that cell only, and
// only while the pop-up is open. It closes when the user clicks elsewhere (another cell, another control, a
// scroll bar of the list), when its list box loses the focus, or when another cell is opened.
// Enter commits the edit; Esc cancels it; Tab cancels it, or with Tab moves commits it and opens the next cell of
// the row (Tab to next column) or of the column. Losing the focus commits a modified text and cancels otherwise.
// Scrolling and starting to drag a column's divider cancel an open edit; the drop-down button moves with its cell.
//
// Ownership: the edit box, the drop-down button, the pop-up and its list box are members; their windows are made
// when needed and destroyed when done. The row objects go with their rows (all in one pass when all rows go, as a
// list's end takes them, without a notification per row). A list whose window still exists when the object goes
// destroys it first, so that every row object is freed by the whole object.
//
// Not done here: NM_KILLFOCUS of the list is left to the parent.
#pragma once

#include <cstdint>

#include "controls/edit_list_cell.h"
#include "controls/edit_list_messages.h"
#include "controls/image_button.h"
#include "controls/in_place_edit.h"
#include "controls/popup_list.h"
#include "mfc/list_box.h"
#include "mfc/list_ctrl.h"
#include "mfc/menu.h"
#include "mfc/message_map.h"
#include "mfc/string.h"
#include "win/resource.h"

class CEditListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CEditListCtrl)

 public:
  // Fixed identifiers of the list's own children and of the drop-down bitmap.
  static constexpr UINT kDropButtonId = 10000;
  static constexpr UINT kEditBoxId = 10001;
  static constexpr UINT kValueListId = 10002;
  static constexpr UINT kDropBitmapId = OBM_COMBO;
  // The highest a pop-up gets; a shorter list of values gets a pop-up just as high as its entries.
  static constexpr int kPopupHeight = 100;

  CEditListCtrl();
  ~CEditListCtrl() override;

  // ---- settings, set by the owner after construction ----
  CString oldText;                       // the cell's text before the current edit
  bool subEntriesForAllColumns = false;  // column 0 is looked up among the row's cells too
  std::int32_t editableRow = -1;         // -1: column 0 of any row; else only of this row
  std::int32_t subItemMode = -1;         // columns other than 0 are edited only while this is -1 or 1
  bool popupDeletes = false;             // Delete in the pop-up may remove entries
  bool popupSorted = false;              // the pop-up's list box sorts its entries
  bool validate = false;                 // the owner validates a typed text before it is stored
  bool reportEmptyClicks = false;        // a left click below the rows is reported
  bool rowsDeletable = true;             // Delete offers the focused row for deletion
  bool tabMoves = false;                 // Tab commits and opens the next cell
  bool tabToNextColumn = false;          // with tabMoves: the next column of the row; else the next row's cell
  DWORD editStyle = WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;  // the edit box's style (it is always a child)
  bool contextMenuOn = false;            // a right click opens the sub-menu subMenuIndex of `menu`
  std::int32_t subMenuIndex = 0;
  CMenu menu;                            // loaded by the owner

  // ---- state ----
  bool IsEditing() const { return editing_; }
  int CurrentRow() const { return currentRow_; }
  int CurrentColumn() const { return currentColumn_; }
  // The column whose drop-down button is shown; 0: none.
  int DropColumn() const { return dropColumn_; }
  // The cell whose value pop-up is open; false (row and column left alone) when none is.
  bool PopupCell(int& row, int& column) const;
  CInPlaceEdit& EditBox() { return edit_; }
  CImageButton& DropButton() { return dropButton_; }
  CPopupList& Popup() { return popup_; }
  CListBox& ValueList() { return valueList_; }

  // Opens the cell for editing (or shows its drop-down button); `click` is the click point for a column other
  // than 0, or null. False when an edit was open (it is closed without storing), the cell has no record, cannot
  // be typed into, or a window cannot be made.
  bool BeginEdit(int row, int column, const CPoint* click);
  // Stores the edit's text in its cell (after the owner validated it) and tells the owner; only while editing.
  void EndEdit();
  void HideDropButton();
  // The first child of the row object describing the column; null when none.
  static EditListCell* FindCell(EditListCell* rowObject, int column);

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void PreSubclassWindow() override;

  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnDropButton();
  afx_msg void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDeleteAllItems(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnHeaderItemChanging(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnHeaderItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnHeaderBeginTrack(NMHDR* pNMHDR, LRESULT* pResult);

  DECLARE_MESSAGE_MAP()

 private:
  // The message record handed to the owner's PreTranslateMessage; its answer.
  LRESULT TellOwner(UINT message, WPARAM wParam, LPARAM lParam, DWORD time = 0, HWND from = nullptr);
  // The cell record of a row and column as BeginEdit finds it; null when none.
  EditListCell* CellAt(int row, int column);
  int ColumnCount();
  // Left edge of the column in the row (from the row's label rectangle) and the row's top and bottom; the width of
  // column `changed` is taken as `changedWidth` when that is not negative.
  CRect CellRect(int row, int column, int changed = -1, int changedWidth = -1);
  // The drop-down button's place in a cell: a square of the row's height, its right edge one pixel inside the cell.
  static CRect ButtonPlace(const CRect& cell);
  // Closes an open edit box without storing anything.
  void CancelEdit();
  void HidePopup();
  // Writes the pop-up's entry into the pop-up's cell and tells the owner; nothing when the cell is gone.
  void ChoosePopupEntry(int index);
  void DestroyEditBox();
  // Posts the drop-down button's command when the point lies on the current cell's button.
  void HitDropButton(CPoint point);
  // Places the shown button at its cell's right end; hides it when its cell is scrolled out of view.
  void MoveDropButton(int changed = -1, int changedWidth = -1);
  // Offers the focused selected row to the owner and deletes it when accepted; true when deleted.
  bool DeleteFocusedRow();
  void TabToNextCell();

  bool editing_ = false;
  bool endedByKey_ = false;
  bool buttonInUse_ = false;  // the drop-down button belongs to the current cell
  int currentRow_ = -1;
  int currentColumn_ = -1;
  int dropColumn_ = 0;
  int popupRow_ = -1;     // the cell whose pop-up is open: its row,
  int popupColumn_ = -1;  // its column
  EditListCell* popupRowObject_ = nullptr;  // and its row's object (borrowed), to know the row still holds it
  CImageButton dropButton_;
  CInPlaceEdit edit_;
  CListBox valueList_;
  CPopupList popup_;
};
