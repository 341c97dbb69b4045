// CDocument: the data a program shows in its views, with its path, title and modified flag.
//
// A document template (mfc/doc_template.h) makes the document by its run-time class, then a frame whose view is
// joined to it. The document keeps its views (borrowed: each view leaves the list when it is destroyed) and
// tells them of changes with UpdateAllViews. When its last view goes and m_bAutoDelete is set (the default), the
// document closes itself (OnCloseDocument) and is deleted: a document of the framework lives on the heap and
// belongs to its views' frame. OnCloseDocument destroys the frames of its views, calls DeleteContents and, with
// m_bAutoDelete, deletes the document.
//
// Opening: the template calls OnNewDocument (no path: DeleteContents, modified flag cleared, TRUE) or
// OnOpenDocument(path) and, when that succeeded, SetPathName(path), which sets the title to the path's file name
// and adds the path to the application's recent-file list. The framework itself never reads or writes the file:
// a program's document does that in its own OnOpenDocument / OnSaveDocument.
//
// Commands: a view routes a command to its document after itself; the document offers it to its own map, then
// to its template.
//
// Not done here: saving (DoSave, DoFileSave, the Save As prompt: SaveModified answers TRUE without asking, and
// the framework's OnSaveDocument answers FALSE), serialization, OLE.
#pragma once

#include <vector>

#include "mfc/cmd_target.h"
#include "mfc/string.h"
#include "win/types.h"

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

 public:
  CDocument();
  // Leaves its template; the views must be gone (OnCloseDocument sees to it).
  ~CDocument() override;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  // ---- path, title, modified flag ----
  const CString& GetTitle() const { return m_strTitle; }
  // Sets the title and the captions of the views' frames.
  virtual void SetTitle(LPCTSTR lpszTitle);
  const CString& GetPathName() const { return m_strPathName; }
  // The path as given; the title becomes its file name; bAddToMRU adds it to the recent-file list.
  virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  // ---- views ----
  // Joins a view (it now shows this document) or lets one go; OnChangedViewList follows.
  void AddView(CView* pView);
  void RemoveView(CView* pView);
  const std::vector<CView*>& GetViews() const { return m_viewList; }
  // OnUpdate of every view but pSender.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
  // No views left with m_bAutoDelete: the document closes itself (and is deleted).
  virtual void OnChangedViewList();

  // ---- life ----
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
  virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
  // Destroys the views' frames, DeleteContents, and deletes the document when m_bAutoDelete is set.
  virtual void OnCloseDocument();
  // Lets the document's data go; the framework's own does nothing.
  virtual void DeleteContents();
  // Whether the document may be let go (see "Not done here"): TRUE.
  virtual BOOL SaveModified();
  // Whether the frame may close: SaveModified when it is the document's last frame.
  virtual BOOL CanCloseFrame(CFrameWnd* pFrame);

  // Its own map, then its template's.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // Deleted when its last view goes or it is closed (see above).
  BOOL m_bAutoDelete = TRUE;

 protected:
  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified = FALSE;
  CDocTemplate* m_pDocTemplate = nullptr;  // borrowed: set by the template that made the document
  std::vector<CView*> m_viewList;          // borrowed

 private:
  friend class CDocTemplate;
};
