// CListCtrl: the framework's object for a list view (win/control_listview.h); each member sends the control's
// message.
//
//   m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
//   int row = m_list.InsertItem(m_list.GetItemCount(), "DN 100");
//   m_list.SetItemText(row, 1, "Steel");
//   m_list.SetItemData(row, recordId);
//   for (POSITION pos = m_list.GetFirstSelectedItemPosition(); pos != nullptr;)
//     int selected = m_list.GetNextSelectedItem(pos);
//
// Owner-drawn lists (LVS_OWNERDRAWFIXED) get each row's WM_DRAWITEM in DrawItem, reflected from the parent; the
// framework's DrawItem draws nothing. The image lists passed to SetImageList stay the caller's objects (the control
// destroys the lists it holds when it is destroyed unless LVS_SHAREIMAGELISTS: see win/control_listview.h); the
// members that answer an image list, a header or an edit answer temporary objects (AfxDeleteTempMaps frees them),
// except CreateDragImage, whose object the caller deletes.
//
// Not done here: what the control does not do (see win/control_listview.h); the members of groups, tiles, working
// areas, background images, insert marks and tooltips.
#pragma once

#include "mfc/geometry.h"
#include "mfc/position.h"
#include "mfc/string.h"
#include "mfc/wnd.h"
#include "win/control_listview.h"
#include "win/types.h"

class CEdit;
class CHeaderCtrl;
class CImageList;

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  CListCtrl() = default;

  // A child list view ("SysListView32") with the LVS_ and WS_ styles given.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;

  // ---- columns ----
  int InsertColumn(int nCol, const LVCOLUMN* pColumn);
  // nWidth -1: no width (0); nSubItem -1: the column's own index.
  int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                   int nSubItem = -1);
  BOOL DeleteColumn(int nCol);
  BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
  BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
  int GetColumnWidth(int nCol) const;
  // cx may be LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER.
  BOOL SetColumnWidth(int nCol, int cx);
  BOOL GetColumnOrderArray(int* piArray, int iCount = -1);
  BOOL SetColumnOrderArray(int iCount, int* piArray);
  CHeaderCtrl* GetHeaderCtrl() const;

  // ---- items ----
  int GetItemCount() const;
  void SetItemCount(int nItems);
  int InsertItem(const LVITEM* pItem);
  int InsertItem(int nItem, LPCTSTR lpszItem);
  int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
  int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  BOOL GetItem(LVITEM* pItem) const;
  BOOL SetItem(const LVITEM* pItem);
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
               LPARAM lParam);
  CString GetItemText(int nItem, int nSubItem) const;
  // Answers the characters copied.
  int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
  BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
  DWORD_PTR GetItemData(int nItem) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  UINT GetCallbackMask() const;
  BOOL SetCallbackMask(UINT nMask);

  // ---- states and selection ----
  UINT GetItemState(int nItem, UINT nMask) const;
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  BOOL SetItemState(int nItem, LVITEM* pItem);
  UINT GetSelectedCount() const;
  int GetNextItem(int nItem, int nFlags) const;
  // The selected items in order: a position for GetNextSelectedItem, null when nothing is selected.
  POSITION GetFirstSelectedItemPosition() const;
  // Answers the item at pos and moves pos to the next selected one (null after the last).
  int GetNextSelectedItem(POSITION& pos) const;
  int GetSelectionMark() const;
  int SetSelectionMark(int iIndex);
  // Check boxes (LVS_EX_CHECKBOXES): state image 2 is checked.
  BOOL GetCheck(int nItem) const;
  BOOL SetCheck(int nItem, BOOL fCheck = TRUE);

  // ---- appearance ----
  DWORD GetExtendedStyle() const;
  // Answers the previous extended style.
  DWORD SetExtendedStyle(DWORD dwNewStyle);
  CImageList* GetImageList(int nImageList) const;
  // A temporary object for the list replaced (null when there was none).
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  COLORREF GetBkColor() const;
  BOOL SetBkColor(COLORREF cr);
  COLORREF GetTextColor() const;
  BOOL SetTextColor(COLORREF cr);
  COLORREF GetTextBkColor() const;
  BOOL SetTextBkColor(COLORREF cr);
  int GetStringWidth(LPCTSTR lpsz) const;

  // ---- geometry and scrolling ----
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
  BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const;
  BOOL GetViewRect(LPRECT lpRect) const;
  BOOL GetOrigin(LPPOINT lpPoint) const;
  int HitTest(LVHITTESTINFO* pHitTestInfo) const;
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  int SubItemHitTest(LPLVHITTESTINFO pInfo);
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);
  BOOL Scroll(CSize size);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  BOOL RedrawItems(int nFirst, int nLast);
  BOOL Update(int nItem);
  BOOL Arrange(UINT nCode);

  // ---- finding, sorting, editing, dragging ----
  int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
  CEdit* EditLabel(int nItem);
  CEdit* GetEditControl() const;
  // A new image-list object holding the item's drag image, which the caller deletes; null on failure.
  CImageList* CreateDragImage(int nItem, LPPOINT lpPoint);

  // Owner-drawn rows (LVS_OWNERDRAWFIXED) come here; the framework's draws nothing.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
