// CComboBox: the framework's object for a combo box control (win/control_combobox.h); each member sends the
// control's message and answers what the control answers (CB_ERR, CB_ERRSPACE included).
//
// An owner-drawn combo box bound to a CComboBox draws, measures, compares and deletes its items itself, as CListBox
// does (mfc/list_box.h).
//
// Not done here: what the control does not do: Clear, Copy, Cut and Paste send their messages to the combo box,
// which does not act on them.
#pragma once

#include "mfc/wnd.h"
#include "win/control_combobox.h"
#include "win/types.h"

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  CComboBox() = default;

  // A child combo box ("COMBOBOX") with the CBS_ and WS_ styles given.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::Create;

  int AddString(LPCTSTR lpszString);
  int InsertString(int nIndex, LPCTSTR lpszString);
  int DeleteString(UINT nIndex);
  void ResetContent();
  int GetCount() const;
  // The buffer must hold GetLBTextLen(nIndex) + 1 bytes.
  int GetLBText(int nIndex, LPTSTR lpszText) const;
  void GetLBText(int nIndex, CString& rString) const;
  int GetLBTextLen(int nIndex) const;
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  int FindString(int nStartAfter, LPCTSTR lpszString) const;
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
  int SelectString(int nStartAfter, LPCTSTR lpszString);
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  void* GetItemDataPtr(int nIndex) const;
  int SetItemDataPtr(int nIndex, void* pData);
  int GetTopIndex() const;
  int SetTopIndex(int nIndex);
  // The edit's selection: start in the low word, end in the high word.
  DWORD GetEditSel() const;
  BOOL SetEditSel(int nStartChar, int nEndChar);
  BOOL LimitText(int nMaxChars);
  void ShowDropDown(BOOL bShowIt = TRUE);
  BOOL GetDroppedState() const;
  int SetDroppedWidth(UINT nWidth);
  int GetDroppedWidth() const;
  void GetDroppedControlRect(LPRECT lprect) const;
  // nIndex -1 is the selection field.
  int SetItemHeight(int nIndex, UINT cyItemHeight);
  int GetItemHeight(int nIndex) const;
  void Clear();
  void Copy();
  void Cut();
  void Paste();

  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
  // The owner-draw messages go to the virtuals above; everything else as CWnd's.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
