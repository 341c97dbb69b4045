// CPopupList: the pop-up window that hosts the value list of an editable list view's cell (a list box the list
// makes), follows the mouse over it and reports the entry clicked or the entry to delete to its owner list.
//
//   Enter or Esc                hide the pop-up
//   Delete (deletes allowed)    the entry under the mouse is offered to the owner list (kDeleteRequest: wParam the
//                               entry's text, lParam its index); when accepted it is removed and the entry at the
//                               same index, or the new last one, is selected
//   mouse movement              selects the entry under the mouse
//   left click on an entry      kPopupEntryChosen (lParam the index) to the owner list, then the pop-up hides
//   activation                  the list box keeps (or gets back) the focus
//   deactivation                hides the pop-up
//   the list box loses the focus  hides the pop-up (a click on another control or cell, the focus moved away)
// Hiding destroys the list box and the pop-up window and repaints the owner list; hiding a hidden pop-up does
// nothing, also while it is being hidden.
//
// Ownership: the owner list and the list box are borrowed; the list box's window is destroyed by Hide.
#pragma once

#include "mfc/list_box.h"
#include "mfc/message_map.h"
#include "mfc/wnd.h"

class CPopupList : public CWnd {
  DECLARE_DYNAMIC(CPopupList)

 public:
  // The style of the pop-up's window.
  static constexpr DWORD kStyle = 0xC4800000;

  CPopupList() = default;

  // A window of a class with CS_DBLCLKS and CS_SAVEBITS, style kStyle, on the owner list's window; hidden and of
  // no size until Show. `pOwnerList` receives the pop-up's messages through its PreTranslateMessage.
  BOOL Create(CWnd* pOwnerList, BOOL bAllowDelete, LPVOID lpParam = nullptr);
  // Moves the pop-up over the list box's place and makes the list box its child at its top left corner.
  void Show(CListBox* pList);
  void Hide();

  CListBox* GetList() const { return list_; }
  bool IsOpen() const { return m_hWnd != nullptr; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  // The list box's LBN_KILLFOCUS hides the pop-up.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  DECLARE_MESSAGE_MAP()

 private:
  // The entry under a point of the list box's client area; -1 when the point is on no entry.
  int EntryAt(POINT point) const;

  bool allowDelete_ = false;
  bool hiding_ = false;
  CWnd* owner_ = nullptr;     // borrowed
  CListBox* list_ = nullptr;  // borrowed
  CRect listRect_;
};
