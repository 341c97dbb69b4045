// CDialogBar: a control bar made from a dialog template (which should have WS_CHILD), created shown or hidden as
// the WS_VISIBLE bit of the style given says. It is as high as the template makes it; its controls are updated at
// idle time like a dialog's (UpdateDialogControls, routed to the frame) and their commands go to the frame.
#pragma once

#include "mfc/control_bar.h"

class CDialogBar : public CControlBar {
  DECLARE_DYNAMIC(CDialogBar)

 public:
  CDialogBar() = default;
  ~CDialogBar() override = default;

  BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

  CSize m_sizeDefault;  // the template's size in pixels
};
