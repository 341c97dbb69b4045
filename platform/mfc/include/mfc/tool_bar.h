// CToolBar: a control bar that is a toolbar control (win/control_toolbar.h) whose buttons come from a TOOLBAR
// resource and the bitmap of the same identifier.
//
//   m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY);
//   m_wndToolBar.LoadToolBar(IDR_MAINFRAME);
//
// At idle time each button (not the separators) is enabled and checked by the ON_UPDATE_COMMAND_UI handlers of its
// command, routed through the frame; a button no handler updates is greyed unless some target handles its command.
// A click sends the button's command to the frame. With CBRS_TOOLTIPS a button's tip is the text of the string of
// its identifier after the first '\n'; with CBRS_FLYBY the frame's status line shows the button's prompt when the
// tip is asked for.
//
// Not done: button texts, images of TB_SETIMAGELIST, drop-down arrows, customisation.
#pragma once

#include "mfc/control_bar.h"
#include "win/control_toolbar.h"

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)

 public:
  CToolBar() = default;
  ~CToolBar() override = default;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                UINT nID = AFX_IDW_TOOLBAR);
  // The buttons of TOOLBAR nIDResource in the current resource handle, with its bitmap; FALSE without the resource.
  BOOL LoadToolBar(UINT nIDResource);
  // The buttons of the identifiers (ID_SEPARATOR: a separator), images in order.
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  UINT GetButtonStyle(int nIndex) const;
  void SetButtonStyle(int nIndex, UINT nStyle);
  int GetCount() const;

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

 protected:
  afx_msg BOOL OnNeedText(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_tip;  // the text handed out with the last tip
};
