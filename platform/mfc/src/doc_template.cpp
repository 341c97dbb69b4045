// Document templates (see mfc/doc_template.h).
#include "mfc/doc_template.h"

#include "mfc/app.h"
#include "mfc/document.h"
#include "mfc/frame_wnd.h"
#include "mfc/view.h"

// Ties a document class, a frame class and a view class to one resource identifier and builds the
// three together. OpenDocumentFile reuses the single document if there is one, makes a frame if
// none shows it, loads or empties the document, and only then updates the frame. m_pOnlyDoc
// follows the document through AddDocument and RemoveDocument, so it is cleared when the document
// is deleted.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

void CDocTemplate::LoadTemplate() { m_strDocStrings.LoadString(m_nIDResource); }

// Fields are separated by newlines. In "Frame\nDoc\nNew", index 1 skips past the newline at 5,
// starts at 6, ends at 9 and yields "Doc". A missing field and an empty one both give FALSE.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
  rString.Empty();
  int start = 0;
  for (int field = 0; field < index; ++field) {
    start = m_strDocStrings.Find('\n', start);
    if (start < 0) return FALSE;
    ++start;
  }
  int end = m_strDocStrings.Find('\n', start);
  rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
  return !rString.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

CDocument* CDocTemplate::CreateNewDocument() {
  if (m_pDocClass == nullptr) return nullptr;
  CObject* object = m_pDocClass->CreateObject();
  auto* doc = dynamic_cast<CDocument*>(object);
  // The runtime class may make something other than a document; that object is deleted here, as
  // nobody else holds it.
  if (doc == nullptr) {
    delete object;
    return nullptr;
  }
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  // Carries the view class and the document through LoadFrame to the code that creates the view.
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  if (m_pFrameClass == nullptr) return nullptr;
  CObject* object = m_pFrameClass->CreateObject();
  auto* frame = dynamic_cast<CFrameWnd*>(object);
  if (frame == nullptr) {
    delete object;
    return nullptr;
  }
  // A frame that is not made has deleted itself.
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString title;
  if (!GetDocString(title, docName)) title = "Untitled";
  pDocument->SetTitle(title);
}

// ---- one document ----

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
  // Closing normally deletes the document, whose destructor calls RemoveDocument and clears
  // m_pOnlyDoc. That is why the pointer is tested again below.
  if (m_pOnlyDoc != nullptr) m_pOnlyDoc->OnCloseDocument();
  // A document that is not deleted by its close (m_bAutoDelete cleared) stays its owner's; it no longer has us.
  if (m_pOnlyDoc != nullptr) RemoveDocument(m_pOnlyDoc);
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  // Removing some other document must not lose the current one.
  if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* doc = m_pOnlyDoc;
  CFrameWnd* frame = nullptr;
  bool created = false;
  if (doc != nullptr) {
    // A refusal stops here, before the open document has been touched.
    if (!doc->SaveModified()) return nullptr;
    // A document without views has no frame to reuse, so it gets a new one below.
    if (!doc->GetViews().empty()) frame = doc->GetViews().front()->GetParentFrame();
  } else {
    doc = CreateNewDocument();
    if (doc == nullptr) return nullptr;
    created = true;
  }
  bool frameCreated = false;
  if (frame == nullptr) {
    frame = CreateNewFrame(doc, nullptr);
    if (frame == nullptr) {
      if (created) delete doc;
      return nullptr;
    }
    frameCreated = true;
  }
  // A frame made here goes again when the document is not opened, and the new document with it.
  auto fail = [&]() -> CDocument* {
    if (frameCreated) frame->DestroyWindow();
    return nullptr;
  };
  if (lpszPathName == nullptr) {
    SetDefaultTitle(doc);
    // A hidden document must not vanish with its last view; whoever asked for it has to delete it.
    if (!bMakeVisible) doc->m_bAutoDelete = FALSE;
    if (!doc->OnNewDocument()) return fail();
  } else {
    // The flag is remembered so that a failed load into an existing frame leaves the document
    // marked as it was.
    BOOL wasModified = doc->IsModified();
    doc->SetModifiedFlag(FALSE);
    if (!doc->OnOpenDocument(lpszPathName)) {
      if (frameCreated) return fail();
      doc->SetModifiedFlag(wasModified);
      return nullptr;
    }
    // Set only after a successful load, so a failed one keeps the old path and title.
    doc->SetPathName(lpszPathName);
  }
  CWinApp* app = AfxGetApp();
  // Done before the initial update, so that views can already reach the main window through the
  // application. An existing main window is kept.
  if (frameCreated && app != nullptr && app->m_pMainWnd == nullptr) app->m_pMainWnd = frame;
  InitialUpdateFrame(frame, doc, bMakeVisible);
  return doc;
}

void CSingleDocTemplate::CloseAllDocuments(BOOL) {
  if (m_pOnlyDoc != nullptr) m_pOnlyDoc->OnCloseDocument();
}

// Having no document counts as saved.
BOOL CSingleDocTemplate::SaveAllModified() { return m_pOnlyDoc == nullptr || m_pOnlyDoc->SaveModified(); }
