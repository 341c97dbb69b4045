// Command user-interface updates: CCmdUI, handed to ON_UPDATE_COMMAND_UI handlers to enable, check or label the
// thing that issues a command.
//
// Here the thing is a control (m_pOther), as CWnd::UpdateDialogControls makes them; layers that update other
// things (menu items, toolbar buttons) derive from CCmdUI and override the four virtual members.
//
// Not done here: menus and toolbars (m_pMenu, m_pSubMenu), which come with those layers.
#pragma once

#include "win/types.h"

class CCmdTarget;
class CWnd;

class CCmdUI {
 public:
  CCmdUI() = default;
  virtual ~CCmdUI() = default;

  // A control: disabling the one that has the focus first moves the focus to the next control of its dialog.
  virtual void Enable(BOOL bOn = TRUE);
  // A button: BM_SETCHECK (0 unchecked, 1 checked, 2 indeterminate). Other controls are left alone.
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCTSTR lpszText);

  // Asks the handler's caller to go on routing the update to further targets.
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Routes the update to `pTarget` (CN_UPDATE_COMMAND_UI). When no handler takes it and bDisableIfNoHndler is set,
  // the thing is enabled exactly when `pTarget` has a handler for the command itself. Answers whether a handler
  // took the update.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  UINT m_nIndexMax = 0;
  CWnd* m_pOther = nullptr;  // borrowed: the control being updated
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
};
