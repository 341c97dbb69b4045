// CColorDialog: the colour chooser run from the object's record.
#include "mfc/color_dialog.h"

#include "mfc/app.h"

// Fills one CHOOSECOLOR record in the constructor and hands that same record to the system's
// chooser, which writes the picked colour back into it.
IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) {
  m_pParentWnd = pParentWnd;
  for (COLORREF& custom : m_custColors) custom = RGB(255, 255, 255);
  m_cc.lStructSize = sizeof(CHOOSECOLOR);
  m_cc.lpCustColors = m_custColors;
  m_cc.Flags = dwFlags;
  // dwFlags must be stored before this, since SetCurrentColor adds CC_RGBINIT to them; black (0)
  // adds no flag.
  if (clrInit != 0) SetCurrentColor(clrInit);
}

void CColorDialog::SetCurrentColor(COLORREF clr) {
  m_cc.rgbResult = clr;
  m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal() {
  CWnd* owner = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
  m_cc.hwndOwner = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
  return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}
