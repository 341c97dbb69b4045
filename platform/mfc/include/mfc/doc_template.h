// Document templates: what joins a document class, a frame class and a view class, with the resources of one id.
//
// The resource id names the frame's menu, accelerators and icon (mfc/frame_wnd.h) and the template's document
// strings: the string resource of that id, seven fields separated by '\n' (window title, document name, File New
// name, filter name, filter extension, file type id, file type name), read when the template is added to the
// application (CWinApp::AddDocTemplate, which owns the template from then on).
//
// CSingleDocTemplate keeps one document with one frame. OpenDocumentFile makes them at the first call (the frame
// becoming the application's main window when it has none) and reuses them afterwards: with a path, the document
// is opened from it (OnOpenDocument, then SetPathName); without one it is renewed (OnNewDocument, the default
// title). Either way the frame's views get their initial update once. When the document is not opened and the
// frame was made for it, the frame is destroyed (and the new document with it).
//
// Not done here: MDI templates, shared menus, OLE, file-type registration.
#pragma once

#include "mfc/cmd_target.h"
#include "mfc/string.h"
#include "win/types.h"

class CDocument;
class CFrameWnd;
struct CRuntimeClass;

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)

 public:
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

  CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
  CDocTemplate(const CDocTemplate&) = delete;
  CDocTemplate& operator=(const CDocTemplate&) = delete;

  // Reads the document strings from the current resource handle.
  virtual void LoadTemplate();
  // One field of the document strings; FALSE (and an empty text) when it is missing.
  virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;

  virtual void AddDocument(CDocument* pDoc);
  virtual void RemoveDocument(CDocument* pDoc);
  // A new document of the template's class, joined to the template; null when the class cannot be made.
  virtual CDocument* CreateNewDocument();
  // A new frame for the document (its view made and joined to it); null on failure.
  virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
  virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
  // The document name string, else "Untitled".
  virtual void SetDefaultTitle(CDocument* pDocument);

  // Opens the path in a document (null path: a new document); answers the document, or null.
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
  // Closes every document of the template (CDocument::OnCloseDocument).
  virtual void CloseAllDocuments(BOOL bEndSession) = 0;
  // Whether every document may be let go (CDocument::SaveModified).
  virtual BOOL SaveAllModified() = 0;

  UINT GetResourceId() const { return m_nIDResource; }

 protected:
  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;
  CString m_strDocStrings;
};

class CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)

 public:
  CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                     CRuntimeClass* pViewClass);
  // Closes the document if one is still open.
  ~CSingleDocTemplate() override;

  void AddDocument(CDocument* pDoc) override;
  void RemoveDocument(CDocument* pDoc) override;
  CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  void CloseAllDocuments(BOOL bEndSession) override;
  BOOL SaveAllModified() override;

  // The document, or null.
  CDocument* GetOnlyDocument() const { return m_pOnlyDoc; }

 protected:
  CDocument* m_pOnlyDoc = nullptr;  // borrowed: the document deletes itself with its frame
};
