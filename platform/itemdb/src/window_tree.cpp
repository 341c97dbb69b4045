/*
 * Turns the tree port's calls into tree view messages, keeping no state but the window handle. The
 * port writes the top level as null and the view as TVI_ROOT; Children and Insert translate
 * between them. Both ways of adding a node end in Insert and differ only in the position they
 * pass. The window forms in views.cpp ask Holds about the handles they were given before the other
 * methods use them.
 */
#include "window_tree.h"

#include <string>

#include "win/user.h"
#include "win/window.h"
#include "window_class.h"

namespace qor::itemdb {
namespace {

LRESULT Send(HWND view, UINT message, WPARAM wParam, const void* record) {
  return SendMessageA(view, message, wParam, reinterpret_cast<LPARAM>(record));
}

HTREEITEM Next(HWND view, UINT code, HTREEITEM node) {
  return reinterpret_cast<HTREEITEM>(Send(view, TVM_GETNEXTITEM, code, node));
}

}  // namespace

bool WindowTree::IsTreeView(HWND window) { return IsWindowOfClass(window, WC_TREEVIEWA); }

bool WindowTree::Holds(HTREEITEM node) {
  // These values name the root or an insertion place, not an item, so they are refused without
  // asking the view.
  if (node == nullptr || node == TVI_ROOT || node == TVI_FIRST || node == TVI_LAST || node == TVI_SORT) return false;
  TVITEMA item{};
  item.mask = TVIF_HANDLE | TVIF_PARAM;
  item.hItem = node;
  return Send(view_, TVM_GETITEMA, 0, &item) != FALSE;
}

LPARAM WindowTree::Data(HTREEITEM node) {
  TVITEMA item{};
  item.mask = TVIF_HANDLE | TVIF_PARAM;
  item.hItem = node;
  // A node that cannot be read gives 0, which PlanDrop takes as no record and refuses to drag.
  return Send(view_, TVM_GETITEMA, 0, &item) != FALSE ? item.lParam : 0;
}

HTREEITEM WindowTree::Parent(HTREEITEM node) { return Next(view_, TVGN_PARENT, node); }

// Collects the handles before returning, so FillTreeInto can delete each child without asking a
// deleted node for its next sibling.
std::vector<HTREEITEM> WindowTree::Children(HTREEITEM node) {
  std::vector<HTREEITEM> children;
  for (HTREEITEM child = Next(view_, TVGN_CHILD, node == nullptr ? TVI_ROOT : node); child != nullptr;
       child = Next(view_, TVGN_NEXT, child)) {
    children.push_back(child);
  }
  return children;
}

void WindowTree::Delete(HTREEITEM node) {
  // Null would be the whole tree to the view; the port deletes one node only.
  if (node != nullptr) Send(view_, TVM_DELETEITEM, 0, node);
}

HTREEITEM WindowTree::InsertAfter(HTREEITEM parent, HTREEITEM after, const TreeNodeSpec& node) {
  return Insert(parent, after == nullptr ? TVI_FIRST : after, node);
}

HTREEITEM WindowTree::Append(HTREEITEM parent, const TreeNodeSpec& node) { return Insert(parent, TVI_LAST, node); }

HTREEITEM WindowTree::Insert(HTREEITEM parent, HTREEITEM after, const TreeNodeSpec& node) {
  std::string text = node.text;
  TVINSERTSTRUCTA insert{};
  insert.hParent = parent == nullptr ? TVI_ROOT : parent;
  insert.hInsertAfter = after;
  TVITEMA& item = insert.item;
  item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
  item.pszText = text.data();
  item.iImage = node.image < 0 ? I_IMAGENONE : node.image;
  item.iSelectedImage = item.iImage;
  item.lParam = node.data;
  item.cChildren = node.children ? 1 : 0;
  return reinterpret_cast<HTREEITEM>(Send(view_, TVM_INSERTITEMA, 0, &insert));
}

}  // namespace qor::itemdb
