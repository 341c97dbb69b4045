// CFrameWnd: the main window of a single-document program, holding its view, menu bar and accelerator table.
//
// LoadFrame(id) makes the frame from the resources of that id in the current resource handle: the menu bar
// (MENU id), the accelerator table (ACCELERATORS id, kept in m_hAccelTable and destroyed with the frame), the icon
// (ICON id) and the title (the text of STRING id up to its first '\n'). A creation context makes the view: while
// the frame is created, OnCreateClient makes a view of the context's run-time class as the child
// AFX_IDW_PANE_FIRST, joined to the context's document. RecalcLayout lets the view fill the client area (again
// whenever the frame's size changes).
//
// Routing: a command the frame gets (a menu item, an accelerator, a script's `command` step) goes to the active
// view (which offers it to its document, which offers it to its template), then to the frame's own map, then to
// the application. Command updates take the same path: for a pop-up about to open (WM_INITMENUPOPUP), for the
// whole menu bar before an accelerator is translated (WM_INITMENU) and when the application is idle
// (WM_IDLEUPDATECMDUI), each item's ON_UPDATE_COMMAND_UI handler runs; with m_bAutoMenuEnable an item no handler
// updates is greyed unless some target handles its command.
//
// Keys: PreTranslateMessage translates key messages of the frame and its descendants through m_hAccelTable.
//
// Closing: WM_CLOSE asks the active document (CanCloseFrame); the main window's close closes every document of the
// application (their frames are destroyed, so the application's loop ends), another frame closes its document.
// Dropped files (WS_EX_ACCEPTFILES, DragAcceptFiles) are opened one after the other by the application
// (OpenDocumentFile). A frame lives on the heap and deletes itself when its window is gone.
//
// Control bars (mfc/control_bar.h): RecalcLayout lays the frame's bars out along its top and bottom and gives the
// view (or a splitter, mfc/splitter_wnd.h) what is left. The status line (the status bar AFX_IDW_STATUS_BAR) shows
// the prompt of the menu item being chosen (WM_MENUSELECT; the string of its identifier up to its first '\n', through
// WM_SETMESSAGESTRING) and the idle text AFX_IDS_IDLEMESSAGE once the menu is closed.
//
// The modal state: BeginModalState disables the frame and every enabled window it owns (a top-level window whose
// chain of owners and parents leads to the frame), so none of them takes input while something long runs; calls
// nest, and EndModalState of the outermost enables again exactly the windows the first one disabled (those still
// there). A window made meanwhile (the modal dialog that runs) is not touched.
//
// Not done here: docking and floating bars, MDI, in-place frames, context help mode.
#pragma once

#include <vector>

#include "mfc/framework_ids.h"
#include "mfc/string.h"
#include "mfc/wnd.h"
#include "win/accelerator.h"
#include "win/types.h"

class CControlBar;
class CDocTemplate;
class CDocument;
class CView;
struct CRuntimeClass;
class CFrameWnd;

// What a frame needs to make its view.
struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  CFrameWnd() = default;
  // Destroys the accelerator table.
  ~CFrameWnd() override;

  // Makes the frame from the resources of nIDResource (see above). FALSE when the window could not be made (the
  // object has then deleted itself: PostNcDestroy).
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  // A frame with the caption and menu (a resource name, or null) given.
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                      const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                      DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
  using CWnd::Create;

  // A view of the context's class as child nID of the frame, joined to the context's document; null on failure.
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
  CView* GetActiveView() const { return m_pViewActive; }
  // Tells the old and the new view (OnActivateView) when bNotify.
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  // The active view's document, else the document of the frame's first view.
  virtual CDocument* GetActiveDocument();

  virtual void RecalcLayout(BOOL bNotify = TRUE);
  // The frame's control bars (frame_bars.cpp): a bar by identifier, showing or hiding one (a bar in a rebar by its
  // band; bDelay leaves the layout for later), and the status line's text (a string's prompt, or a text).
  CControlBar* GetControlBar(UINT nID);
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  void SetMessageText(LPCTSTR lpszText);
  void SetMessageText(UINT nID);
  // Shows the frame (nCmdShow -1: as it is, restored when minimised, shown when hidden) and brings it forward.
  virtual void ActivateFrame(int nCmdShow = -1);
  // Makes the first view active, runs the views' initial update and, with bMakeVisible, shows the frame (the
  // application's main window with the application's m_nCmdShow, once).
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  // The caption: "<document title> - <frame title>" with FWS_ADDTOTITLE and a document, else the frame title.
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  const CString& GetTitle() const { return m_strTitle; }
  void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }

  // See the modal state above.
  void BeginModalState();
  void EndModalState();
  BOOL InModalState() const { return m_cModalStack != 0; }

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // The default rectangle of a frame.
  static const RECT rectDefault;

  HACCEL m_hAccelTable = nullptr;  // owned: destroyed with the frame
  BOOL m_bAutoMenuEnable = TRUE;

 protected:
  // Makes the view of the context (CreateView); TRUE without a view class.
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  void PostNcDestroy() override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg LRESULT OnInitMenu(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDropFiles(HDROP hDropInfo);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CString m_strTitle;
  UINT m_nIDHelp = 0;

 private:
  // Runs the update handlers of the items of one menu (see above).
  void UpdateMenuItems(CMenu* pMenu);
  // Every pop-up of the menu bar.
  void UpdateMenuBar();

  CView* m_pViewActive = nullptr;  // borrowed: a child of the frame
  int m_cModalStack = 0;                 // BeginModalState calls not yet ended
  std::vector<HWND> m_modalDisabled;     // the windows the modal state disabled
};
