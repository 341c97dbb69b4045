// CMainFrame: the manager's main window, holding the group and item tree.
#pragma once

#include "mfc/afxwin.h"

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
};
