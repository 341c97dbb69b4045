// Views and control views (see mfc/view.h and mfc/ctrl_view.h).
#include "mfc/view.h"

#include "mfc/ctrl_view.h"
#include "mfc/document.h"
#include "mfc/frame_wnd.h"
#include "mfc/message_map.h"
#include "win/control_listview.h"
#include "win/control_treeview.h"

// Ties a view window to its document and frame. On creation the view joins the document named in
// the creation context, commands it does not handle go on to that document, and on destruction it
// leaves first the frame, then the document. Control views reuse this with a system control's
// class as their window.
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CCtrlView, CView)
IMPLEMENT_DYNCREATE(CTreeView, CCtrlView)
IMPLEMENT_DYNCREATE(CListView, CCtrlView)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SETFOCUS()
  ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView() {
  // Otherwise the document would keep a pointer to a deleted view.
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const {
  // Starts above the view and takes the nearest frame, passing over windows between them such as a
  // splitter.
  for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) return frame;
  }
  return nullptr;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
  if (bActivate && pActivateView == this) SetFocus();
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CHILD | WS_CLIPSIBLINGS;
  return CWnd::PreCreateWindow(cs);
}

// The view frees itself once its window is gone, so it must be created with new and not touched
// afterwards.
void CView::PostNcDestroy() { delete this; }

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The cast is unchecked: the creation parameter must be null or point to a CCreateContext.
  auto* context = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
  if (context != nullptr && context->m_pCurrentDoc != nullptr) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  CFrameWnd* frame = GetParentFrame();
  // Done while the parent chain still exists, so the frame does not keep a dying view as active.
  if (frame != nullptr && frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
  CWnd::OnDestroy();
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

// ---- control views ----

CCtrlView::CCtrlView(LPCTSTR lpszClass, DWORD dwStyle) : m_strClass(lpszClass), m_dwDefaultStyle(dwStyle) {}

BOOL CCtrlView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.lpszClass = m_strClass;
  cs.style |= m_dwDefaultStyle;
  return CView::PreCreateWindow(cs);
}

CTreeView::CTreeView() : CCtrlView(WC_TREEVIEWA, WS_CHILD | WS_VISIBLE) {}

CTreeCtrl& CTreeView::GetTreeCtrl() const {
  // The member only borrows the view's handle, refreshed on each call. It is not bound to the
  // window, so CWnd's destructor leaves the window alone.
  control_.m_hWnd = m_hWnd;
  return control_;
}

CListView::CListView() : CCtrlView(WC_LISTVIEWA, WS_CHILD | WS_VISIBLE) {}

CListCtrl& CListView::GetListCtrl() const {
  control_.m_hWnd = m_hWnd;
  return control_;
}
