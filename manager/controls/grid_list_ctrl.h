// GridListCtrl: a report list view (LVS_REPORT | LVS_OWNERDRAWFIXED) turned into a small spreadsheet. Each column
// has a type that decides how its cells show and are edited in place:
//   0  the item text, never edited            1  an edit box
//   2  a read-only edit box with a drop list  3  an edit box with a drop list; a new text joins the list
//   4  a drop list of images (CImgListBox); the row value is the chosen entry, -1 none
//   5  nothing                                6  a check mark toggled by a click; the row value is 0 ("+") or 1 ("-")
// Bit 0x100 of the type word marks a column keeping row values. With bit 0x10000 a type 1-3 column takes the edit
// box of the right-most existing type 1 or 3 column; with 0x20000 a type 3 column takes the list of the right-most
// existing type 3 column (0x40000 and 0x80000 mean nothing). A shared control goes with the last column using it.
//
// One cell is edited at a time. Editors are children of the grid, made hidden when their column is inserted (or
// handed in by the owner) and shown over the cell while it is edited; a drop list opens in a PopupListWnd beside a
// GridDropButton at the cell's right end. Enter commits, Esc cancels (one step, or all steps by the settings: with a
// list open one step only closes the list), Tab and Shift+Tab move to the next editable cell of the row, Up and Down
// step a list cell through its list, a click edits the clicked cell, a right click ends the edit.
//
// With m_notifyOwner set the owner (GetOwner) hears through WM_NOTIFY and a GridNotify:
//   kGridChanging  -999  a new value is about to be stored (types 1-3 the text; 4 and 6 the row value); nonzero
//                        refuses it (the edit still ends)
//   kGridClicked   -998  a cell was clicked
//   kGridRClicked  -997  a cell was right-clicked
//   kGridListFill  -996  a type-3 cell begins editing; value is the column's list, for the owner to fill
//
// Ownership: the grid owns the editors and lists it makes, and the column descriptors with their row values.
// Controls handed in by the owner stay the owner's objects; the grid destroys their windows with their column.
// Image lists handed in are borrowed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grid_drop_button.h"
#include "img_list_box.h"
#include "mfc/edit.h"
#include "mfc/image_list.h"
#include "mfc/list_box.h"
#include "mfc/list_ctrl.h"
#include "mfc/message_map.h"
#include "popup_list_wnd.h"

enum GridColumnType {
  kGridText = 0,
  kGridEdit = 1,
  kGridPick = 2,
  kGridCombo = 3,
  kGridImage = 4,
  kGridNothing = 5,
  kGridCheck = 6,
};
constexpr unsigned kGridRowValues = 0x100;
constexpr unsigned kGridShareEdit = 0x10000;
constexpr unsigned kGridShareList = 0x20000;

constexpr int kGridChanging = -999;
constexpr int kGridClicked = -998;
constexpr int kGridRClicked = -997;
constexpr int kGridListFill = -996;

struct GridNotify {
  NMHDR hdr;  // the grid, its id, the code
  int row;
  int column;
  LPARAM value;
};

// A column to insert: the list view's description, the type word, and optionally an editor or list to adopt (types
// 1-3) or the image list of a type 4 or 6 column.
struct GridColumnRecord {
  LVCOLUMN column{};
  unsigned type = 0;
  CWnd* control = nullptr;      // borrowed; adopted as the column's edit box or list
  CImageList* images = nullptr;  // borrowed
};

class GridListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(GridListCtrl)

 public:
  GridListCtrl();
  ~GridListCtrl() override;

  // Settings; the defaults are the behaviour of every grid in this program.
  int m_fitDropList = 0;
  int m_enterCommitsAll = 0;
  int m_escCancelsAll = 0;
  int m_notifyOwner = 0;
  int m_rightClickMode = 2;  // 0 nothing, 1 move the edit to the focused row, 2 cancel the edit
  int m_commitOnClick = 1;
  int m_commitOnTab = 1;
  int m_commitOnRightClick = 1;
  int m_arrowNavigation = 0;
  int m_tabNavigation = 1;
  int m_noHighlight = 1;
  int m_commitOnFocus = 1;
  int m_noClickEditColumn = -1;

  // The new column's index, -1 on failure (nothing made is left behind).
  int InsertColumn(int nCol, const GridColumnRecord& record);
  // A left-aligned column titled with a string resource, of that width and type word, with its own editors and an
  // image list (types 4 and 6) when given.
  int InsertColumn(int nCol, UINT titleId, int width, unsigned type, CImageList* images = nullptr);
  // Removes the column and its descriptor; a control another column shares stays.
  BOOL DeleteColumn(int nCol);
  // Adds an entry (a text, or a string resource id below 0x10000) with its item data to the column's list.
  BOOL AddListEntry(int nCol, LPCTSTR text, DWORD_PTR data);
  BOOL SetCellValue(int nCol, int nRow, int value);
  BOOL GetCellValue(int nCol, int nRow, int* value) const;
  CListBox* GetColumnList(int nCol) const;
  CEdit* GetColumnEdit(int nCol) const;
  // Gives a type 1-3 column another edit box (ending an edit that uses the old one by commit or cancel).
  BOOL SetColumnEditor(int nCol, CEdit* edit, BOOL commit);
  // Commit-all (1) or cancel-all (0); TRUE when no cell is edited afterwards.
  BOOL EndEdit(BOOL commit);

  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  int GetEditRow() const { return m_editRow; }
  int GetEditColumn() const { return m_editColumn; }
  bool IsListOpen() const;
  // Begins editing a cell (as a click would); TRUE when it is edited (or was toggled).
  BOOL EditCell(int nRow, int nCol);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnDestroy();
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnPaint();
  afx_msg BOOL OnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg BOOL OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg BOOL OnSetFocusNotice(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg BOOL OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg BOOL OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg BOOL OnInsertItem(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg BOOL OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg BOOL OnDeleteAllItems(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  struct Column {
    unsigned type = 0;
    std::shared_ptr<CListBox> list;  // shared by the columns using it
    std::shared_ptr<CEdit> edit;
    int savedValue = -1;             // types 4 and 6: the row value when editing began
    std::vector<int> rowValues;      // types 4 and 6
    int Type() const { return static_cast<int>(type & 0xFF); }
    bool HasRowValues() const { return Type() == kGridImage || Type() == kGridCheck; }
  };

  bool Editing() const { return m_editRow >= 0 && m_editColumn >= 0; }
  CRect CellRect(int row, int column) const;
  std::string CellText(int row, int column) const;
  // Asks the owner (when the setting is on); true when the change may go ahead.
  bool OwnerAccepts(int code, int row, int column, LPARAM value);
  void Tell(int code, int row, int column, LPARAM value);
  BOOL BeginEdit(int row, int column, const CRect& cell);
  bool MakeDropButton(const CRect& cell);
  void CommitStep();
  void CancelStep();
  void CommitAll();
  void CancelAll();
  // Ends the running edit by commit (true) or cancel.
  void EndBy(bool commit);
  void CloseList(CWnd* focus);
  void ClearEditCell();
  void OpenDropList();
  void EnsureColumnVisible(int column);
  bool TabTo(bool forward);
  bool StepCell(bool down);
  bool EnterPressed();
  void MoveEditors(int dx);
  void OnPopupNotice(const PopupNotify& notice);
  void OnHeaderNotice(NMHDR* header);
  std::vector<std::string> ListTexts(CListBox* list, int limit) const;
  std::shared_ptr<CEdit> MakeEdit(CWnd* control);
  std::shared_ptr<CListBox> MakeList(CWnd* control, int type, CImageList* images);
  bool Adopt(CWnd* control, DWORD removeStyle, DWORD addStyle);
  void RefreshColours();
  void DrawCell(CDC* dc, int row, const Column& column, int index, CRect cell, COLORREF text, COLORREF back,
                UINT imageStyle);

  int m_busy = 0;
  PopupListWnd m_popup;
  GridDropButton m_dropButton;
  CImageList m_checkImages;
  std::vector<Column> m_columns;
  int m_nextChildId = 4;
  int m_editColumn = -1;
  int m_editRow = -1;
  int m_lastEditColumn = 0;
  int m_trackWidth = 0;
  int m_trackScroll = 0;
  int m_focusedRow = -1;
  COLORREF m_colours[6] = {};
  CBrush m_brushes[3];
  COLORREF m_brushColours[3] = {};
  CRect m_updateRect;
};
