// CStatusBar: a control bar that is a status bar control (win/control_statusbar.h) with one pane per indicator.
//
// SetIndicators takes the panes' identifiers: the first pane (usually ID_SEPARATOR) takes the room the others leave
// and shows the frame's prompts; every other pane is as wide as the text of the string of its identifier and shows
// it. At idle time each pane with an identifier is updated through CCmdUI routed to the frame: Enable(FALSE) leaves
// it empty, SetText sets its text. The key indicators (ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL)
// that no handler updates show their text exactly while their key is toggled on (GetKeyState).
//
// Not done: pane styles beyond keeping them (SBPS_ flags), the size grip, pane tooltips.
#pragma once

#include <vector>

#include "mfc/control_bar.h"
#include "mfc/string.h"

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)

 public:
  CStatusBar() = default;
  ~CStatusBar() override = default;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  int GetCount() const { return static_cast<int>(m_panes.size()); }
  BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
  CString GetPaneText(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  struct Pane {
    UINT id = 0;
    int width = 0;     // 0 for the stretching first pane
    CString text;      // the indicator's text
  };
  // Gives the control its parts for the current width.
  void UpdateParts();

  std::vector<Pane> m_panes;
};
