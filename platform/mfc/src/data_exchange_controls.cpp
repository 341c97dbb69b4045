// Dialog data exchange with buttons, list boxes and combo boxes.
#include <vector>

#include "list_messages.h"
#include "mfc/data_exchange.h"
#include "win/control_button.h"
#include "win/dialog.h"

using namespace qor::mfc::lists;

namespace {

// Exchanges check boxes, radio groups, list boxes and combo boxes by sending them messages
// directly. Each DDX_ function prepares its control, then reads the state into the member when
// saving or sets it from the member when showing. The string forms save through ReadComboString or
// ReadListString, which find the selected entry and fetch it here: the length is asked first, the
// buffer gets one character more for the null, and an error gives an empty string.
CString EntryText(HWND control, UINT lengthMessage, UINT textMessage, LRESULT index) {
  CString text;
  LRESULT length = ::SendMessageA(control, lengthMessage, static_cast<WPARAM>(index), 0);
  if (length < 0) return text;
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  LRESULT copied = ::SendMessageA(control, textMessage, static_cast<WPARAM>(index),
                                  reinterpret_cast<LPARAM>(buffer.data()));
  if (copied < 0) return text;
  // Takes no more than the announced length, even if the control reports a larger count.
  return CString(buffer.data(), static_cast<int>(std::min<LRESULT>(copied, length)));
}

// The type is a value within the mask, not a single flag, so it is masked out and then compared.
bool IsEditableCombo(HWND combo) {
  return (static_cast<DWORD>(::GetWindowLongA(combo, GWL_STYLE)) & kCbsTypeMask) != kCbsDropDownList;
}

// An editable combo box gives its edit text, which need not be in the list; a drop-down list gives
// the selected entry, or an empty string without one.
void ReadComboString(HWND combo, CString& value) {
  if (IsEditableCombo(combo)) {
    CWnd::FromHandle(combo)->GetWindowText(value);
    return;
  }
  LRESULT index = ::SendMessageA(combo, kCbGetCurSel, 0, 0);
  value = index >= 0 ? EntryText(combo, kCbGetLbTextLen, kCbGetLbText, index) : CString();
}

void ReadListString(HWND list, CString& value) {
  LRESULT index = ::SendMessageA(list, kLbGetCurSel, 0, 0);
  value = index >= 0 ? EntryText(list, kLbGetTextLen, kLbGetText, index) : CString();
}

}  // namespace

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND button = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageA(button, BM_GETCHECK, 0, 0));
  } else {
    // Values outside 0 to 2 (unchecked, checked, indeterminate) are shown as unchecked.
    int state = value >= 0 && value <= 2 ? value : 0;
    ::SendMessageA(button, BM_SETCHECK, static_cast<WPARAM>(state), 0);
  }
}

// Treats nIDC as the first button of a group and stores the checked one's position. With the third
// of three radio buttons checked, value becomes 2.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND button = pDX->PrepareCtrl(nIDC);
  // Stays -1 when no button is checked; showing -1 likewise clears the whole group.
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  do {
    // Other controls within the group are passed over and do not count towards the index.
    if (::SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        if (::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
      } else {
        ::SendMessageA(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      ++index;
    }
    // The loop tests after stepping, so the first button's own WS_GROUP does not end it; the next
    // control with that style does.
    button = ::GetWindow(button, GW_HWNDNEXT);
  } while (button != nullptr && !(::GetWindowLongA(button, GWL_STYLE) & WS_GROUP));
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND combo = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // Without a selection this stores -1, and showing -1 clears the selection again.
    index = static_cast<int>(::SendMessageA(combo, kCbGetCurSel, 0, 0));
  } else {
    ::SendMessageA(combo, kCbSetCurSel, static_cast<WPARAM>(index), 0);
  }
}

// Showing selects the first entry that begins with the value, so "Re" may select "Red". Without a
// match an editable combo box takes the value as its text, and a drop-down list keeps its
// selection.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND combo = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    ReadComboString(combo, value);
  } else if (::SendMessageA(combo, kCbSelectString, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
                 kCbErr &&
             IsEditableCombo(combo)) {
    ::SetWindowTextA(combo, value);
  }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND combo = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    ReadComboString(combo, value);
    return;
  }
  LRESULT index =
      ::SendMessageA(combo, kCbFindStringExact, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  // Finding and selecting are separate steps here, because the select message used by DDX_CBString
  // would accept a mere beginning.
  if (index >= 0) {
    ::SendMessageA(combo, kCbSetCurSel, static_cast<WPARAM>(index), 0);
  } else if (IsEditableCombo(combo)) {
    ::SetWindowTextA(combo, value);
  }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND list = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    index = static_cast<int>(::SendMessageA(list, kLbGetCurSel, 0, 0));
  } else {
    ::SendMessageA(list, kLbSetCurSel, static_cast<WPARAM>(index), 0);
  }
}

// Showing selects an entry by its beginning; when none matches, the selection is cleared, so an
// old choice does not pass for the value.
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND list = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    ReadListString(list, value);
  } else if (::SendMessageA(list, kLbSelectString, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
             kLbErr) {
    ::SendMessageA(list, kLbSetCurSel, static_cast<WPARAM>(-1), 0);
  }
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND list = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    ReadListString(list, value);
    return;
  }
  // Wants the whole entry to match; a failed search is turned into -1, which clears the selection.
  LRESULT index =
      ::SendMessageA(list, kLbFindStringExact, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  ::SendMessageA(list, kLbSetCurSel, static_cast<WPARAM>(index >= 0 ? index : -1), 0);
}
