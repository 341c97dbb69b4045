// The views that are a tree view or a list view control (CCtrlView, mfc/view.h). GetTreeCtrl and GetListCtrl
// answer the control's object for the view's own window, to fill and read the control with.
#pragma once

#include "mfc/list_ctrl.h"
#include "mfc/tree_ctrl.h"
#include "mfc/view.h"

class CTreeView : public CCtrlView {
  DECLARE_DYNCREATE(CTreeView)

 public:
  // A plain tree (a derived view adds TVS_ styles in PreCreateWindow).
  CTreeView();
  CTreeCtrl& GetTreeCtrl() const;

 private:
  mutable CTreeCtrl control_;  // the view's own window, not bound to this object (the view is)
};

class CListView : public CCtrlView {
  DECLARE_DYNCREATE(CListView)

 public:
  CListView();
  CListCtrl& GetListCtrl() const;

 private:
  mutable CListCtrl control_;  // the view's own window, not bound to this object (the view is)
};
