// CView: a window that shows a document, a child of its frame (mfc/frame_wnd.h).
//
// The frame makes the view by its run-time class (CCreateContext::m_pNewViewClass) and creates it with the
// context, whose document the view joins when it is created (CDocument::AddView); it leaves the document when it
// is destroyed. A view lives on the heap and deletes itself when its window is gone.
//
// Updates: once the document is open the frame sends its views WM_INITIALUPDATE, which calls OnInitialUpdate
// (the framework's own calls OnUpdate); CDocument::UpdateAllViews calls OnUpdate (the framework's own repaints).
//
// Commands: the frame offers a command to its active view first; the view offers it to its own map, then to
// its document.
//
// Not done here: printing and print preview, scrolling and form views, splitters, OLE, drag and drop.
#pragma once

#include "mfc/cmd_target.h"
#include "mfc/framework_ids.h"
#include "mfc/wnd.h"
#include "win/types.h"

class CDocument;
class CFrameWnd;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  CView() = default;
  // Leaves its document.
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  // The frame the view sits in (its nearest ancestor that is a CFrameWnd), or null.
  CFrameWnd* GetParentFrame() const;

  virtual void OnInitialUpdate();
  // pSender: the view that changed the document (null: the document itself); lHint, pHint: what changed.
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  // The frame made this view active or took that away (bActivate); the framework's own gives an activated view
  // the focus.
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

  // Its own map, then its document's.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;

  // Joins the document of the creation context.
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // Stops being its frame's active view.
  afx_msg void OnDestroy();
  // Makes the view its frame's active view (view_focus.cpp).
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  CDocument* m_pDocument = nullptr;  // borrowed: the document owns nothing of the view, nor the view of it

 private:
  friend class CDocument;
};

// A view that is a control of the window layer: the view's window is of the control's class, so the control's
// notifications to the frame come back to the view reflected (ON_NOTIFY_REFLECT, ON_CONTROL_REFLECT).
class CCtrlView : public CView {
  DECLARE_DYNAMIC(CCtrlView)

 public:
  CCtrlView(LPCTSTR lpszClass, DWORD dwStyle);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  CString m_strClass;
  DWORD m_dwDefaultStyle;
};
