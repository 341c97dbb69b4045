// CMainFrame: the manager's main window. A rebar carries toolbar 128 and dialog bar 128 (created hidden and never
// shown here), a status bar shows the key indicators, and a static splitter holds the group and item tree
// (DbTreeView, pane 0,0) beside the item list with its preview (DbListView, pane 0,1). The frame owns the modeless
// find window (FindItemDlg) and routes the definition, preview and option commands to the two views.
//
// Registry, under the manager's key (manager_key.h):
//   "FramePos"  REG_BINARY of exactly 52 bytes: the frame's WINDOWPLACEMENT as 11 little-endian 32-bit words
//               (length, flags, show command, minimised and maximised positions, normal rectangle), the tree
//               column's width, 0. Read when the panes are made (the tree column's width; otherwise it is 300)
//               and at the first activation (the placement, with the stored show command); written at destroy.
//   "ListMode"  REG_DWORD: the list's view style (LVS_TYPEMASK bits); applied only when it reads as 4 bytes.
//
// Placement: with a stored placement the first activation uses it and the activation that follows is swallowed
// (the framework activates the frame twice while it opens the first database).
//
// Closing asks the item property frame to store or discard its edits; when the user cancels, the frame stays. The
// windows write the manager's settings as they are destroyed ("FramePos", "ListMode", the tree's "Settings", the
// property frame's "PropsPos"), gathered in one settings batch and written once the frame is gone: a value not
// written is told once then (settings_not_written.h).
#pragma once

#include <memory>

#include "mfc/afxwin.h"
#include "mfc/dialog_bar.h"
#include "mfc/rebar.h"
#include "mfc/splitter_wnd.h"
#include "mfc/status_bar.h"
#include "mfc/tool_bar.h"

class DbListView;
class DbTreeView;
class FindItemDlg;

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CMainFrame();
  ~CMainFrame() override;

  // The panes, each only when it is of its class.
  DbTreeView* GetTreeView() const;
  DbListView* GetListView() const;
  // The find window, null until command 32828 first made it.
  FindItemDlg* GetFindWindow() const { return m_pFindWindow.get(); }

  void ActivateFrame(int nCmdShow = -1) override;

  // Notes a value of the manager's settings not written while the frame closes, to be told once it is gone; false
  // when the frame is not closing (the caller tells it).
  bool NoteSettingNotWritten();

  // The placement states of the first activation.
  enum PlacementState { kPlacementNormal = 0, kPlacementStored = 1, kPlacementSwallowNext = 2 };
  int m_placementState = kPlacementNormal;

  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;
  CReBar m_wndReBar;
  CDialogBar m_wndDlgBar;
  CSplitterWnd m_wndSplitter;

 private:
  // While OnClose destroys the frame: where a setting not written is noted (OnClose's own flag); null otherwise.
  bool* m_settingsNotWritten = nullptr;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg LRESULT OnUserRemember(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnShowDefinition(UINT nID);
  afx_msg void OnUpdateShowDefinition(CCmdUI* pCmdUI);
  afx_msg void OnPreviewCommand(UINT nID);
  afx_msg void OnUpdatePreviewCommand(CCmdUI* pCmdUI);
  afx_msg void OnToggleConfirmDelete();
  afx_msg void OnUpdateConfirmDelete(CCmdUI* pCmdUI);
  afx_msg void OnToggleAskBeforeStore();
  afx_msg void OnUpdateAskBeforeStore(CCmdUI* pCmdUI);
  afx_msg void OnFindWindow();
  afx_msg void OnUpdateFindWindow(CCmdUI* pCmdUI);
  afx_msg void OnHelp();
  afx_msg void OnViewStyle(UINT nID);
  afx_msg void OnUpdateViewStyle(CCmdUI* pCmdUI);
  // The tree's transfer commands 32832, 32833, 32847 and 32848 and their updates, handed to the tree.
  afx_msg void OnTreeCommand(UINT nID);
  afx_msg void OnUpdateTreeCommand(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<FindItemDlg> m_pFindWindow;  // its window is destroyed with the frame's (it is owned by it)
};
