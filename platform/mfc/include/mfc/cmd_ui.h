// Command user-interface updates: CCmdUI, handed to ON_UPDATE_COMMAND_UI handlers to enable, check or label the
// thing that issues a command.
//
// The thing is a control (m_pOther), as CWnd::UpdateDialogControls makes them, or the item at m_nIndex of a menu
// (m_pMenu), as a frame makes them for a pop-up about to open: Enable greys or enables the item, SetCheck and
// SetRadio check or uncheck it (a radio item shows as checked), SetText replaces its text keeping its identifier
// and state. Layers that update other things (toolbar buttons, status bar panes: mfc/tool_bar.h, mfc/status_bar.h)
// derive from CCmdUI and override the four virtual members.
//
// Not done here: m_pSubMenu is kept for callers but not used (an item that opens a pop-up is not updated).
#pragma once

#include "win/types.h"

class CCmdTarget;
class CMenu;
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
  CMenu* m_pMenu = nullptr;  // borrowed: the menu whose item m_nIndex is being updated
  CMenu* m_pSubMenu = nullptr;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
};
