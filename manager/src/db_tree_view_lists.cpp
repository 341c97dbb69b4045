// The tree's commands that open the code-list and range-list editors (see db_tree_view.h).
#include "code_list_dlg.h"
#include "db_tree_view.h"
#include "range_list_dlg.h"

void DbTreeView::OnCodeLists() {
  CodeListDlg dialog(this);
  dialog.m_pDocument = GetDocument();
  dialog.DoModal();
}

void DbTreeView::OnRangeLists() {
  RangeListDlg dialog(this);
  dialog.m_pDocument = GetDocument();
  dialog.DoModal();
}
