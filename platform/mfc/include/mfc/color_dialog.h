// CColorDialog: the colour chooser of the window layer (win/common_dialogs.h), answered by the UI driver's "color"
// step.
//
// Not done here: hook procedures, custom templates and the dialog's own window (the chooser shows none); the
// custom colours are the object's own sixteen unless m_cc.lpCustColors is replaced.
#pragma once

#include "mfc/dialog.h"
#include "win/common_dialogs.h"
#include "win/types.h"

class CColorDialog : public CDialog {
  DECLARE_DYNAMIC(CColorDialog)

 public:
  // clrInit starts the chooser on that colour (CC_RGBINIT).
  explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
  CColorDialog(const CColorDialog&) = delete;
  CColorDialog& operator=(const CColorDialog&) = delete;

  CHOOSECOLOR m_cc{};

  // IDOK when a colour was chosen, IDCANCEL otherwise.
  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  void SetCurrentColor(COLORREF clr);

 private:
  COLORREF m_custColors[16] = {};
};
