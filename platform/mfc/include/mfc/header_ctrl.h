// CHeaderCtrl: the framework's object for a header control (win/control_header.h); each member sends the
// control's message. A list view's header is reached with CListCtrl::GetHeaderCtrl.
//
// Not done here: what the control does not do (see win/control_header.h); drag images (CreateDragImage).
#pragma once

#include "mfc/wnd.h"
#include "win/control_header.h"
#include "win/types.h"

class CImageList;

class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)

 public:
  CHeaderCtrl() = default;

  // A child header control ("SysHeader32") with the HDS_ and WS_ styles given.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;

  int GetItemCount() const;
  // Answers the new item's index, -1 on failure.
  int InsertItem(int nPos, HDITEM* phdi);
  BOOL DeleteItem(int nPos);
  BOOL GetItem(int nPos, HDITEM* pHeaderItem) const;
  BOOL SetItem(int nPos, HDITEM* pHeaderItem);
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
  BOOL Layout(HDLAYOUT* pHeaderLayout);
  int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo);
  // A temporary object for the list replaced (null when there was none); the list stays the caller's.
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const;
  // iCount -1: as many as the header has items.
  BOOL GetOrderArray(int* piArray, int iCount = -1);
  BOOL SetOrderArray(int iCount, int* piArray);
  int OrderToIndex(int nOrder) const;

  // Owner-drawn items (HDF_OWNERDRAW) come here; the framework's draws nothing.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
