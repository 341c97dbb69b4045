// DbListView: the right-hand pane of the main frame. It has two faces over one window rectangle:
//  - while a group or nothing is current, a list view of the current group's records, filled by the database
//    library (ItemRecordset::FillList: columns, rows, texts, images; each row's item data is its record id);
//  - while an item is current, a 3-D preview (PreviewPickWnd, control 8192) covering the whole list and showing one
//    of the item's definitions A, B or C (D only on command 32785). The viewing direction the user chose is kept
//    from item to item; every load fits the zoom.
//
// The list's view style (LVS_TYPEMASK) is the main frame's: it sets it from "ListMode" and its view commands and
// never changes it here. The item commands (new group, new item, delete, property frame, part wizard) go to the
// tree view, whose selection is where the user works; a list row is found in the tree among the selected node's
// children. The document's preview state word holds the number of parts of the definition shown (0: none).
//
// Rotate commands (32799, 32814) select the preview's two-axis rotation, mouse mode 3, which their check marks and
// the rotate cursors name.
#pragma once

#include "mfc/afxwin.h"
#include "mfc/ctrl_view.h"
#include "preview/preview_pick_wnd.h"
#include "scene/vector3d.h"

class DbDoc;
class DbTreeView;

class DbListView : public CListView {
  DECLARE_DYNCREATE(DbListView)

 public:
  static constexpr UINT kPreviewId = 8192;

  DbListView();
  ~DbListView() override;

  DbDoc* GetDocument() const;

  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;
  using CListView::Create;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Loads definition A, B, C or D of the current item into the preview (an empty preview when it cannot be read)
  // and makes it the document's current definition. Always 0.
  int ShowDefinitionA();
  int ShowDefinitionB();
  int ShowDefinitionC();
  int ShowDefinitionD();
  // The update handlers of 32772, 32773, 32774 and 32785: enabled when the current item has the definition,
  // checked when it is the one shown.
  void OnUpdateDefinitionA(CCmdUI* pCmdUI);
  void OnUpdateDefinitionB(CCmdUI* pCmdUI);
  void OnUpdateDefinitionC(CCmdUI* pCmdUI);
  void OnUpdateDefinitionD(CCmdUI* pCmdUI);

  // The preview commands of the main frame (32808 pan, 32809 zoom, 32810 default view, 32814 rotate, 32815 mirror,
  // 32816 no mode) and their update handlers.
  void OnPreviewCommand(UINT nID);
  void OnUpdatePreviewCommand(CCmdUI* pCmdUI);

  // The tree's child of its selected node (expanded first) whose record is `recordId`; null when none.
  HTREEITEM FindChildNode(int recordId);

  PreviewPickWnd& Preview() { return m_preview; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnPreviewMirror();
  afx_msg void OnPreviewPan() { m_preview.SetMouseMode(1); }
  afx_msg void OnPreviewZoom() { m_preview.SetMouseMode(2); }
  afx_msg void OnPreviewRotate() { m_preview.SetMouseMode(3); }
  afx_msg void OnPreviewResetView();
  afx_msg void OnPreviewNoMode() { m_preview.SetMouseMode(0); }
  afx_msg void OnUpdatePreviewMirror(CCmdUI* pCmdUI);
  afx_msg void OnUpdatePreviewMode(CCmdUI* pCmdUI);
  afx_msg void OnUpdatePreviewResetView(CCmdUI* pCmdUI);
  afx_msg void OnDeleteItem();
  afx_msg void OnUpdateDeleteItem(CCmdUI* pCmdUI);
  afx_msg void OnItemProperties();
  // New group, new item and the part wizard: the tree view's commands on its own selection, with its rules.
  afx_msg void OnNewGroup();
  afx_msg void OnNewItem();
  afx_msg void OnWizard();
  afx_msg void OnUpdateRights(CCmdUI* pCmdUI);
  afx_msg void OnUpdateWizard(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 public:
  // One definition's flag bit, getter and command id.
  struct Definition;

 private:
  // The preview's viewing direction and mirror mark, which clearing or loading the preview resets.
  struct View {
    Vector3D x = Vector3D::XAxis;
    Vector3D y = Vector3D::YAxis;
    Vector3D z = Vector3D::ZAxis;
    bool mirrored = false;
  };
  View SaveView() const;
  void RestoreView(const View& view, bool redraw);
  int ShowDefinition(const Definition& definition);
  void UpdateDefinition(const Definition& definition, CCmdUI* pCmdUI);
  DbTreeView* TreeView() const;
  // The focused row, or -1.
  int FocusedRow() const;

  PreviewPickWnd m_preview;
};
