// CComboBoxEx: the image combo's messages as members.
#include "mfc/combo_box_ex.h"

#include "control_temps.h"
#include "mfc/edit.h"
#include "mfc/image_list.h"

// Wraps the extended combo box, a window of its own class that hosts an ordinary combo box and,
// depending on its style, an edit control. Item calls go to the outer window as CBEM_ messages,
// while GetEditCtrl and GetComboBoxCtrl turn the inner windows' handles into objects.
IMPLEMENT_DYNAMIC(CComboBoxEx, CComboBox)

BOOL CComboBoxEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // Goes straight to CWnd::Create, since CComboBox::Create would make a plain "COMBOBOX" window.
  return CWnd::Create(WC_COMBOBOXEXA, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBoxEx::InsertItem(const COMBOBOXEXITEM* pCBItem) {
  return static_cast<int>(SendMessage(CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(pCBItem)));
}

int CComboBoxEx::DeleteItem(int iIndex) {
  return static_cast<int>(SendMessage(CBEM_DELETEITEM, static_cast<WPARAM>(iIndex)));
}

BOOL CComboBoxEx::GetItem(COMBOBOXEXITEM* pCBItem) {
  return static_cast<BOOL>(SendMessage(CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(pCBItem)));
}

BOOL CComboBoxEx::SetItem(const COMBOBOXEXITEM* pCBItem) {
  return static_cast<BOOL>(SendMessage(CBEM_SETITEMA, 0, reinterpret_cast<LPARAM>(pCBItem)));
}

BOOL CComboBoxEx::HasEditChanged() { return static_cast<BOOL>(SendMessage(CBEM_HASEDITCHANGED)); }

DWORD CComboBoxEx::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(CBEM_GETEXTENDEDSTYLE)); }

DWORD CComboBoxEx::SetExtendedStyle(DWORD dwExMask, DWORD dwExStyles) {
  return static_cast<DWORD>(SendMessage(CBEM_SETEXTENDEDSTYLE, dwExMask, static_cast<LPARAM>(dwExStyles)));
}

// Gives null when the control has no edit field, because EditFromHandle maps a null handle to
// null.
CEdit* CComboBoxEx::GetEditCtrl() const {
  return qor::mfc::EditFromHandle(reinterpret_cast<HWND>(SendMessage(CBEM_GETEDITCONTROL)));
}

CComboBox* CComboBoxEx::GetComboBoxCtrl() const {
  return qor::mfc::ComboFromHandle(reinterpret_cast<HWND>(SendMessage(CBEM_GETCOMBOCONTROL)));
}

CImageList* CComboBoxEx::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(CBEM_GETIMAGELIST)));
}

// Returns the list set before this one; null removes the current list. The control gets only the
// handle, so the caller must keep the list alive.
CImageList* CComboBoxEx::SetImageList(CImageList* pImageList) {
  HIMAGELIST list = pImageList != nullptr ? pImageList->GetSafeHandle() : nullptr;
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list))));
}
