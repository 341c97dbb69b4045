// The frame window (see mfc/frame_wnd.h).
#include "mfc/frame_wnd.h"

#include <string>
#include <vector>

#include "mfc/app.h"
#include "mfc/cmd_ui.h"
#include "mfc/document.h"
#include "mfc/menu.h"
#include "mfc/message_map.h"
#include "mfc/view.h"
#include "win/drop_files.h"
#include "win/menu.h"
#include "win/resource.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_INITMENUPOPUP()
  ON_MESSAGE(WM_INITMENU, &CFrameWnd::OnInitMenu)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
  ON_WM_DROPFILES()
  ON_WM_MENUSELECT()
  ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
END_MESSAGE_MAP()

const RECT CFrameWnd::rectDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

// The accelerator table is the one thing freed here; the menu went to the window, which destroys
// it with itself.
CFrameWnd::~CFrameWnd() {
  if (m_hAccelTable != nullptr) ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  // Kept apart from the window's caption, because OnUpdateFrameTitle later builds captions from it
  // and must not start from one that already holds a document's name.
  m_strTitle = lpszWindowName != nullptr ? lpszWindowName : "";
  HMENU menu = nullptr;
  if (lpszMenuName != nullptr) {
    menu = ::LoadMenuA(AfxGetResourceHandle(), lpszMenuName);
    // A menu that was asked for but cannot be loaded fails the call before any window exists, so
    // there is nothing to undo.
    if (menu == nullptr) return FALSE;
  }
  // The default rectangle leaves the place and size to the window layer.
  bool placed = rect.left != CW_USEDEFAULT;
  BOOL made = CreateEx(dwExStyle, lpszClassName, m_strTitle, dwStyle, placed ? rect.left : CW_USEDEFAULT,
                       placed ? rect.top : CW_USEDEFAULT, placed ? rect.right - rect.left : CW_USEDEFAULT,
                       placed ? rect.bottom - rect.top : CW_USEDEFAULT,
                       pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, menu, pContext);
  // A window that was never made did not take the menu (and the object may be gone).
  if (!made && menu != nullptr && ::IsMenu(menu)) ::DestroyMenu(menu);
  return made;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  HINSTANCE resources = AfxGetResourceHandle();
  CString strings;
  strings.LoadString(nIDResource);
  // The string resource may hold several parts separated by line breaks, and the first is the
  // window title: "Editor\nText" gives "Editor". Without a break the whole string is the title.
  int end = strings.Find('\n');
  CString title = end < 0 ? strings : strings.Left(end);
  // The menu is optional here, but Create fails on a menu name it cannot load. The resource is
  // therefore looked for first and a null name passed when it is absent.
  LPCSTR menuName = ::FindResourceA(resources, MAKEINTRESOURCEA(nIDResource), RT_MENU) != nullptr
                        ? MAKEINTRESOURCEA(nIDResource)
                        : nullptr;
  // After a failure no member may be touched: PostNcDestroy may already have deleted this object.
  if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, menuName, 0, pContext)) return FALSE;
  m_nIDHelp = nIDResource;
  m_hAccelTable = ::LoadAcceleratorsA(resources, MAKEINTRESOURCEA(nIDResource));
  if (HICON icon = ::LoadIconA(resources, MAKEINTRESOURCEA(nIDResource))) {
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
  }
  // Without a context the views get their initial update at once. With one, the caller is left to
  // do it, as InitialUpdateFrame does, once the document is ready.
  if (pContext == nullptr) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  // A frame without a view class is valid, so this counts as success; FALSE would make OnCreate
  // abandon the window.
  if (pContext == nullptr || pContext->m_pNewViewClass == nullptr) return TRUE;
  return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  CObject* object = pContext->m_pNewViewClass->CreateObject();
  auto* view = dynamic_cast<CWnd*>(object);
  // The runtime class may make an object that is no window, or none at all. The object is still
  // owned here, and deleting null does nothing.
  if (view == nullptr) {
    delete object;
    return nullptr;
  }
  // A view that is not made deletes itself (CView::PostNcDestroy).
  RECT none{0, 0, 0, 0};
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, none, this, nID, pContext)) return nullptr;
  return view;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* old = m_pViewActive;
  if (old == pViewNew) return;
  // The new view is stored before either view is notified, so a handler that asks the frame
  // already sees it. The old view hears of its deactivation before the new one is activated.
  m_pViewActive = pViewNew;
  if (!bNotify) return;
  if (old != nullptr) old->OnActivateView(FALSE, pViewNew, old);
  if (pViewNew != nullptr) pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* view = m_pViewActive;
  // Before a view is activated, the one in the first pane stands in for it, so a frame fresh from
  // creation can already name its document.
  if (view == nullptr) view = dynamic_cast<CView*>(GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
  return view != nullptr ? view->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout(BOOL) { RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST); }

void CFrameWnd::ActivateFrame(int nCmdShow) {
  // -1 asks for the least change: a hidden frame is shown, a minimised one restored. Any other
  // frame keeps -1 and skips ShowWindow, so a maximised window stays maximised.
  if (nCmdShow == -1) {
    if (!IsWindowVisible()) {
      nCmdShow = SW_SHOWNORMAL;
    } else if (IsIconic()) {
      nCmdShow = SW_RESTORE;
    }
  }
  if (nCmdShow != -1) ShowWindow(nCmdShow);
  BringWindowToTop();
  SetActiveWindow();
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible) {
  CView* view = nullptr;
  if (m_pViewActive == nullptr) {
    view = dynamic_cast<CView*>(GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
    // Activated silently, because the view has not had its initial update yet. The notification
    // follows below, after the update and the showing; `view` stays null if another view was
    // active already, and then none is sent.
    if (view != nullptr) SetActiveView(view, FALSE);
  }
  if (bMakeVisible) {
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    int nCmdShow = -1;
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
      nCmdShow = app->m_nCmdShow;  // the program's first showing only
      app->m_nCmdShow = -1;
    }
    ActivateFrame(nCmdShow);
    if (view != nullptr) view->OnActivateView(TRUE, view, view);
  }
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  // A frame without this style manages its caption itself, and nothing here may overwrite it.
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  CString caption = m_strTitle;
  CDocument* doc = GetActiveDocument();
  if (bAddToTitle && doc != nullptr && !doc->GetTitle().IsEmpty()) {
    caption = doc->GetTitle();
    // A document "Report" in a frame titled "Editor" gives "Report - Editor"; with an empty frame
    // title the document's name stands alone.
    if (!m_strTitle.IsEmpty()) caption += CString(" - ") + m_strTitle;
  }
  CString current;
  GetWindowText(current);
  // Setting the caption only when it differs spares the window a needless repaint.
  if (current != caption) SetWindowText(caption);
}

// Accelerators are tried before the base class sees the key. TRUE means that the message is used
// up and must not be dispatched again.
BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != nullptr &&
      ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg)) {
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

// Commands go to the active view first, then the frame, then the application, and stop at the
// first that handles them. The nearest handler thus overrides those behind it.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // A handler may end the frame: nothing of it is touched once one took the command.
  if (m_pViewActive != nullptr && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The frame owns itself and must be made with new; one on the stack or inside another object would
// be deleted wrongly here.
void CFrameWnd::PostNcDestroy() { delete this; }

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The context given to Create arrives as the window's creation parameter. Returning -1 makes
  // Windows destroy the half-made window, so Create fails.
  if (!OnCreateClient(lpCreateStruct, static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams))) return -1;
  // The layout comes after the client view exists, since the view is what fills the space the bars
  // leave.
  RecalcLayout();
  return 0;
}

void CFrameWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  if (doc != nullptr && !doc->CanCloseFrame(this)) return;
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) {
    // With no document of its own, the frame has asked nobody yet whether closing is allowed, so
    // the whole application is asked.
    if (doc == nullptr && !app->SaveAllModified()) return;
    app->CloseAllDocuments(FALSE);
    // Closing the documents destroyed this frame with its views (and the object is gone).
    if (app->m_pMainWnd == nullptr) return;
    // CloseAllDocuments may have deleted the document found above, so the old pointer must not be
    // used again.
    doc = GetActiveDocument();
  }
  if (doc != nullptr && doc->m_bAutoDelete) {
    doc->OnCloseDocument();  // destroys this frame
    return;
  }
  DestroyWindow();
}

void CFrameWnd::OnDestroy() {
  // The views are destroyed along with the frame. Clearing the pointer keeps later commands and
  // focus changes from reaching a dead view.
  m_pViewActive = nullptr;
  CWnd::OnDestroy();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimised window has no useful client area, and laying out for it would squeeze the bars and
  // view to nothing.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  // The frame does not keep the keyboard focus while a view is active, so typing goes to the view
  // after the frame is activated.
  if (m_pViewActive != nullptr) {
    m_pViewActive->SetFocus();
    return;
  }
  CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::UpdateMenuItems(CMenu* pMenu) {
  CCmdUI state;
  state.m_pMenu = pMenu;
  state.m_nIndexMax = pMenu->GetMenuItemCount();
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
    if (state.m_nID == 0) continue;  // a separator
    // GetMenuItemID gives -1 for an item that opens a submenu; its items are updated by recursion
    // instead.
    if (state.m_nID == static_cast<UINT>(-1)) {
      if (CMenu* sub = pMenu->GetSubMenu(static_cast<int>(state.m_nIndex))) UpdateMenuItems(sub);
      continue;
    }
    state.m_pSubMenu = nullptr;
    // Commands of the system menu's range are never greyed for want of a handler.
    state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
    // A handler may have added or removed items (the recent-file list does): go on after what it left.
    UINT count = pMenu->GetMenuItemCount();
    if (count < state.m_nIndexMax) {
      // The index moves back by the number of items lost: at index 5, with 8 items reduced to 6,
      // it becomes 3. The loop then passes items that still carry the command just handled, so
      // that it is not updated again at once.
      state.m_nIndex -= state.m_nIndexMax - count;
      while (state.m_nIndex < count && pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID) {
        ++state.m_nIndex;
      }
    }
    state.m_nIndexMax = count;
  }
}

void CFrameWnd::UpdateMenuBar() {
  CMenu* bar = GetMenu();
  if (bar == nullptr) return;
  UINT count = bar->GetMenuItemCount();
  for (UINT i = 0; i < count; ++i) {
    // Only popups are walked; a command placed directly in the bar has no submenu and is left as
    // it is.
    if (CMenu* popup = bar->GetSubMenu(static_cast<int>(i))) UpdateMenuItems(popup);
  }
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
  // The window's system menu is left to Windows.
  if (bSysMenu || pPopupMenu == nullptr) return;
  UpdateMenuItems(pPopupMenu);
}

LRESULT CFrameWnd::OnInitMenu(WPARAM, LPARAM) {
  UpdateMenuBar();
  return 0;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  UpdateMenuBar();
  return 0;
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo) {
  SetActiveWindow();
  std::vector<std::string> paths;
  UINT count = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // The length reported leaves out the terminating null, so the second call passes size() + 1: a
    // path of 8 characters needs 9. The extra null lands on the string's own terminator.
    std::string path(::DragQueryFileA(hDropInfo, i, nullptr, 0), '\0');
    ::DragQueryFileA(hDropInfo, i, path.data(), static_cast<UINT>(path.size() + 1));
    // The names are copied before DragFinish frees the handle, and the documents are opened only
    // afterwards.
    paths.push_back(path);
  }
  ::DragFinish(hDropInfo);
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (const std::string& path : paths) app->OpenDocumentFile(path.c_str());
}

namespace {

// Whether the chain of owners and parents of `window` leads to `frame`.
bool OwnedBy(HWND window, HWND frame) {
  // GetParent gives a child's parent but a popup's owner, so one walk follows both kinds of link.
  for (HWND up = ::GetParent(window); up != nullptr; up = ::GetParent(up)) {
    if (up == frame) return true;
  }
  return false;
}

}  // namespace

void CFrameWnd::BeginModalState() {
  // Calls nest, and only the outermost disables windows. The count rises even without a window, so
  // every call still needs its EndModalState.
  if (m_cModalStack++ > 0 || m_hWnd == nullptr) return;
  m_modalDisabled.clear();
  // The windows are gathered before any is disabled, because EnableWindow sends messages whose
  // handlers could disturb the walk through the window order.
  std::vector<HWND> candidates{m_hWnd};
  for (HWND top = ::GetWindow(::GetDesktopWindow(), GW_CHILD); top != nullptr; top = ::GetWindow(top, GW_HWNDNEXT)) {
    if (top != m_hWnd && OwnedBy(top, m_hWnd)) candidates.push_back(top);
  }
  for (HWND window : candidates) {
    // A window that is already disabled is not recorded; otherwise EndModalState would enable one
    // that something else had disabled.
    if (!::IsWindowEnabled(window)) continue;
    ::EnableWindow(window, FALSE);
    m_modalDisabled.push_back(window);
  }
}

void CFrameWnd::EndModalState() {
  // A call without a matching BeginModalState is ignored, which keeps the count from dropping
  // below zero. Only the outermost end enables the windows.
  if (m_cModalStack == 0 || --m_cModalStack > 0) return;
  for (HWND window : m_modalDisabled) {
    // A recorded window may have been destroyed during the modal state.
    if (::IsWindow(window)) ::EnableWindow(window, TRUE);
  }
  m_modalDisabled.clear();
  // A modal window that ended meanwhile could not hand the activation back to the disabled frame: it takes it now.
  if (::GetActiveWindow() == nullptr && ::IsWindowVisible(m_hWnd)) ::SetActiveWindow(m_hWnd);
}
