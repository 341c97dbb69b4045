// CComboBoxEx: the framework's object for an image combo box (win/control_comboex.h). It is a CComboBox: the
// combo-box members (GetCurSel, SetCurSel, GetItemData, SetItemData, GetCount, FindStringExact, ResetContent, ...)
// send their messages to the image combo, which answers them; entries are added with InsertItem (the control takes
// no CB_ADDSTRING or CB_INSERTSTRING).
//
// The image list passed to SetImageList stays the caller's; the members that answer an image list, an edit or a
// combo box answer temporary objects (AfxDeleteTempMaps frees them) - GetComboBoxCtrl answers this object, since the
// image combo answers for its combo box itself.
#pragma once

#include "mfc/combo_box.h"
#include "win/control_comboex.h"
#include "win/types.h"

class CEdit;
class CImageList;

class CComboBoxEx : public CComboBox {
  DECLARE_DYNAMIC(CComboBoxEx)

 public:
  CComboBoxEx() = default;

  // A child image combo ("ComboBoxEx32") with the CBS_ and WS_ styles given.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  using CWnd::Create;

  // Answers the entry's index (-1 appends), -1 on failure.
  int InsertItem(const COMBOBOXEXITEM* pCBItem);
  // Answers the entries left, CB_ERR for an index outside the list.
  int DeleteItem(int iIndex);

 private:
  // The owner-drawn list's DeleteItem stays hidden from callers; declared here so that the hiding is plainly meant.
  using CComboBox::DeleteItem;

 public:
  BOOL GetItem(COMBOBOXEXITEM* pCBItem);
  BOOL SetItem(const COMBOBOXEXITEM* pCBItem);
  BOOL HasEditChanged();
  DWORD GetExtendedStyle() const;
  DWORD SetExtendedStyle(DWORD dwExMask, DWORD dwExStyles);
  CEdit* GetEditCtrl() const;
  CComboBox* GetComboBoxCtrl() const;
  CImageList* GetImageList() const;
  // A temporary object for the list replaced (null when there was none).
  CImageList* SetImageList(CImageList* pImageList);
};
