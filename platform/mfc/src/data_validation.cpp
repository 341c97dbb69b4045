// Dialog data validation: the DDV_ checks that follow a control's exchange.
#include <cmath>
#include <cstdlib>

#include "list_messages.h"
#include "mfc/app.h"
#include "mfc/data_exchange.h"
#include "win/control_edit.h"

namespace {

[[noreturn]] void Refuse(CDataExchange* pDX, const CString& text) {
  AfxMessageBox(text, MB_ICONEXCLAMATION);
  pDX->Fail();
}

// A bound as the message shows it: as few digits as give the value back.
CString Shown(double value) {
  CString text;
  for (int digits = 1; digits <= 17; ++digits) {
    text.Format("%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  CString text;
  text.Format("Enter a whole number from %d to %d.", minVal, maxVal);
  Refuse(pDX, text);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  CString text;
  text.Format("Enter a whole number from %u to %u.", minVal, maxVal);
  Refuse(pDX, text);
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  Refuse(pDX, "Enter a number from " + Shown(minVal) + " to " + Shown(maxVal) + ".");
}

void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  Refuse(pDX, "Enter a number from " + Shown(minVal) + " to " + Shown(maxVal) + ".");
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (!pDX->m_bSaveAndValidate) {
    // Showing: the control itself takes no more. An edit exchange (DDX_Text) limits an edit, the others (DDX_CBString)
    // a combo box.
    HWND control = pDX->m_hWndLastControl;
    if (control == nullptr) return;
    ::SendMessageA(control, pDX->m_bEditLastControl ? EM_LIMITTEXT : qor::mfc::lists::kCbLimitText,
                   static_cast<WPARAM>(nChars), 0);
    return;
  }
  if (value.GetLength() <= nChars) return;
  CString text;
  text.Format("Enter no more than %d characters.", nChars);
  Refuse(pDX, text);
}
