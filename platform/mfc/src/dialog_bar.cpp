// Dialog bars (see mfc/dialog_bar.h).
#include "mfc/dialog_bar.h"

#include <climits>

#include "mfc/dialog.h"
#include "mfc/frame_wnd.h"
#include "mfc/module_state.h"
#include "win/dialog.h"
#include "win/window.h"

// Makes a control bar out of a dialog template: Create records the size the template gives, and
// layout later reports that size to the frame.
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
  if (m_hWnd != nullptr || pParentWnd == nullptr) return FALSE;
  // Only the bar bits are stored; WS_VISIBLE is read from nStyle further down.
  m_dwStyle = nStyle & CBRS_ALL;
  AfxHookWindowCreate(this);
  HWND hwnd = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDTemplate), pParentWnd->GetSafeHwnd(),
                                   &AfxDlgProc, 0);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  if (hwnd == nullptr) return FALSE;
  ::SetWindowLongA(hwnd, GWL_ID, static_cast<LONG>(nID));
  CRect rect;
  GetWindowRect(&rect);
  // Measured before any layout can stretch the bar.
  m_sizeDefault = rect.Size();
  ShowWindow((nStyle & WS_VISIBLE) ? SW_SHOWNOACTIVATE : SW_HIDE);
  return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL) {
  // SHRT_MAX stands for as wide as the frame allows, while the height stays fixed.
  return CSize(bStretch ? SHRT_MAX : m_sizeDefault.cx, m_sizeDefault.cy);
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
