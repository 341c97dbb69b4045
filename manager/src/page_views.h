// What the item property pages reach of the manager around them: the tree and list views of the document they
// show, and the tree's busy member, which every page handler raises while it runs so that window-message requests
// arriving meanwhile (a page's modal dialog pumps messages) find the manager busy.
#pragma once

#include <optional>

#include "busy_scope.h"

class DbDoc;
class DbListView;
class DbTreeView;

namespace qor::manager {

// The document's tree or list view; null when it has none (or no document).
DbTreeView* TreeViewOf(DbDoc* document);
DbListView* ListViewOf(DbDoc* document);

// Raises the busy member of the document's tree view for its scope (nothing when there is no tree).
class PageBusy {
 public:
  explicit PageBusy(DbDoc* document);

 private:
  std::optional<BusyScope> scope_;
};

}  // namespace qor::manager
