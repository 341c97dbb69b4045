/*
 * Finds the tree or list view among a document's views, and keeps the tree's busy member raised
 * while a PageBusy lives.
 */
#include "page_views.h"

#include "db_doc.h"
#include "db_list_view.h"
#include "db_tree_view.h"

namespace qor::manager {

namespace {

template <class View>
View* ViewOf(DbDoc* document) {
  if (document == nullptr) return nullptr;
  for (CView* view : document->GetViews()) {
    // The first view of the wanted type wins; views of other types are passed over.
    if (auto* found = dynamic_cast<View*>(view)) return found;
  }
  return nullptr;
}

}  // namespace

DbTreeView* TreeViewOf(DbDoc* document) { return ViewOf<DbTreeView>(document); }
DbListView* ListViewOf(DbDoc* document) { return ViewOf<DbListView>(document); }

PageBusy::PageBusy(DbDoc* document) {
  if (DbTreeView* tree = TreeViewOf(document)) scope_.emplace(tree->m_busy);
}

}  // namespace qor::manager
