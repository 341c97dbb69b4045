// The document (see mfc/document.h).
#include "mfc/document.h"

#include <algorithm>
#include <string>

#include "mfc/app.h"
#include "mfc/doc_template.h"
#include "mfc/frame_wnd.h"
#include "mfc/view.h"
#include "win/path.h"

// Keeps a document's path, title and modified state together with the list of views that show it.
// AddView and RemoveView maintain both directions of the link, and losing the last view closes the
// document when m_bAutoDelete is set. Closing destroys the frames first, then empties the document
// and may delete it, so callers must not use it afterwards.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument() = default;

CDocument::~CDocument() {
  // Keeps the template from holding a pointer to a deleted document.
  if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle;
  for (CView* view : m_viewList) {
    if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle(TRUE);
  }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
  m_strPathName = lpszPathName;
  SetTitle(std::string(qor::win::FileNameOf(lpszPathName)).c_str());
  if (bAddToMRU) {
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(lpszPathName);
  }
}

void CDocument::AddView(CView* pView) {
  // A view added twice is ignored, so a single RemoveView is enough to drop it.
  if (std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end()) return;
  m_viewList.push_back(pView);
  pView->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
  auto found = std::find(m_viewList.begin(), m_viewList.end(), pView);
  if (found == m_viewList.end()) return;
  m_viewList.erase(found);
  pView->m_pDocument = nullptr;
  // Must stay last: when this was the final view, the call may delete the document.
  OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  // A view's update may add or remove views: walk a copy.
  std::vector<CView*> views = m_viewList;
  for (CView* view : views) {
    // The sender has already shown its own change; a null sender updates every view.
    if (view != pSender) view->OnUpdate(pSender, lHint, pHint);
  }
}

void CDocument::OnChangedViewList() {
  if (m_viewList.empty() && m_bAutoDelete) OnCloseDocument();
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR) {
  DeleteContents();
  SetModifiedFlag(FALSE);
  return TRUE;
}

// Reports failure because there is nothing here that could write a file; a derived document
// overrides it.
BOOL CDocument::OnSaveDocument(LPCTSTR) { return FALSE; }

void CDocument::OnCloseDocument() {
  // The views' frames go first; the document must outlive them, so it is not deleted as its last view leaves.
  BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;
  // The front is read afresh on each round, because destroying one frame can take several views
  // with it.
  while (!m_viewList.empty()) {
    CView* view = m_viewList.front();
    CFrameWnd* frame = view->GetParentFrame();
    if (frame != nullptr) {
      frame->DestroyWindow();
    } else {
      view->DestroyWindow();
    }
    // A view that did not leave (its window was not the framework's) is let go here.
    if (!m_viewList.empty() && m_viewList.front() == view) RemoveView(view);
  }
  // Put back before the deletion test, as it was cleared only to keep RemoveView from closing the
  // document a second time.
  m_bAutoDelete = autoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

void CDocument::DeleteContents() {}

BOOL CDocument::SaveModified() { return TRUE; }

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
  for (CView* view : m_viewList) {
    if (view->GetParentFrame() != pFrame) return TRUE;  // another frame still shows the document
  }
  // Reached only when every view is inside pFrame, so closing that frame would close the document.
  return SaveModified();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The document's own handlers come first, then the template's.
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
