// Command user-interface updates of controls and menu items.
#include "mfc/cmd_ui.h"

#include "mfc/cmd_target.h"
#include "mfc/menu.h"
#include "mfc/wnd.h"
#include "win/control_button.h"

namespace {

// The item's state bits that a new text keeps.
constexpr UINT kKeptStates = MF_GRAYED | MF_DISABLED | MF_CHECKED;

}  // namespace

void CCmdUI::Enable(BOOL bOn) {
  m_bEnableChanged = TRUE;
  if (m_pMenu != nullptr) {
    ::EnableMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
    return;
  }
  if (m_pOther == nullptr) return;
  HWND control = m_pOther->m_hWnd;
  if (!bOn && ::GetFocus() == control) {
    // The focus must not stay on a disabled control: the dialog moves it on.
    if (HWND parent = ::GetParent(control)) ::SendMessageA(parent, WM_NEXTDLGCTL, 0, 0);
  }
  ::EnableWindow(control, bOn);
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu != nullptr) {
    ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck != 0 ? MF_CHECKED : MF_UNCHECKED));
    return;
  }
  if (m_pOther == nullptr) return;
  if (::SendMessageA(m_pOther->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)
    ::SendMessageA(m_pOther->m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR lpszText) {
  if (m_pMenu != nullptr) {
    UINT state = ::GetMenuState(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION);
    if (state == static_cast<UINT>(-1)) return;
    ::ModifyMenuA(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | (state & kKeptStates), m_nID, lpszText);
    return;
  }
  if (m_pOther != nullptr) ::SetWindowTextA(m_pOther->m_hWnd, lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  m_bEnableChanged = FALSE;
  m_bContinueRouting = FALSE;
  BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr};
    Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
  }
  return handled;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    int id = ::GetDlgCtrlID(child);
    if (id == 0 || id == IDC_STATIC || id == 0xFFFF) continue;
    CCmdUI state;
    state.m_nID = static_cast<UINT>(id);
    state.m_pOther = FromHandle(child);
    // Only push buttons are disabled for want of a handler; check boxes and the like keep their state.
    LRESULT code = ::SendMessageA(child, WM_GETDLGCODE, 0, 0);
    bool pushButton = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
    state.DoUpdate(pTarget, bDisableIfNoHndler && pushButton);
  }
}
