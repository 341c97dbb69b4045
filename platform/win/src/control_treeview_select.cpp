// The tree view's expanding, collapsing and selecting, with their notifications.
#include <algorithm>

#include "control_common.h"
#include "control_treeview_internal.h"

namespace qor::win::user::treeview {
namespace {

// The string lives in this function, so whatever Describe leaves in it outlasts the SendNotify
// call. The handler's answer comes back to the caller, which reads nonzero as a refusal where it
// sends TVN_ITEMEXPANDINGA.
LRESULT NotifyExpand(HWND hwnd, State& s, UINT code, HTREEITEM item, UINT action) {
  NMTREEVIEWA nm{};
  nm.action = action;
  std::string text;
  nm.itemNew = Describe(NodeOf(s, item), &text);
  return SendNotify(hwnd, code, &nm.hdr);
}

// Returns true for an item that is already expanded, without notifying again. The node is looked
// up by handle after each call that may run the owner's code, because a handler can delete the
// item and leave the old pointer dangling.
bool ExpandItem(HWND hwnd, State& s, HTREEITEM item, bool user) {
  Node* node = NodeOf(s, item);
  if (!node) return false;
  if (node->state & TVIS_EXPANDED) return true;
  if (!HasChildren(hwnd, item)) return false;
  node = NodeOf(s, item);
  if (!node) return false;
  // A programmatic expansion is announced just once: the first sets TVIS_EXPANDEDONCE, and later
  // ones stay silent unless the user caused them.
  bool notify = user || !(node->state & TVIS_EXPANDEDONCE);
  if (notify && NotifyExpand(hwnd, s, TVN_ITEMEXPANDINGA, item, TVE_EXPAND)) return false;
  node = NodeOf(s, item);
  // The handler had its chance to add or remove children, so the list is tested again; an item
  // with none is not marked expanded.
  if (!node || node->children.empty()) return false;
  node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  Relayout(hwnd);
  if (notify) NotifyExpand(hwnd, s, TVN_ITEMEXPANDEDA, item, TVE_EXPAND);
  return true;
}

bool CollapseItem(HWND hwnd, State& s, HTREEITEM item, UINT action, bool user) {
  Node* node = NodeOf(s, item);
  if (!node || !(node->state & TVIS_EXPANDED)) return false;
  // ExpandItem sets TVIS_EXPANDEDONCE along with TVIS_EXPANDED, so a programmatic collapse of an
  // item it opened sends nothing.
  bool notify = user || !(node->state & TVIS_EXPANDEDONCE);
  if (notify && NotifyExpand(hwnd, s, TVN_ITEMEXPANDINGA, item, action)) return false;
  node = NodeOf(s, item);
  if (!node) return false;
  node->state &= ~TVIS_EXPANDED;
  Node* selected = NodeOf(s, s.selected);
  // A selection inside the closing branch moves up to the collapsed item. The expanded bit is
  // already clear, and Select's EnsureVisible opens ancestors of the item but not the item itself,
  // so the collapse holds.
  if (selected && IsAncestor(node, selected)) Select(hwnd, item, TVC_UNKNOWN);
  if (action & TVE_COLLAPSERESET) {
    // Takes the first child afresh on each round and looks the parent up again, since DeleteItem
    // changes the list being walked and the parent may go too.
    for (;;) {
      node = NodeOf(s, item);
      if (!node || node->children.empty()) break;
      DeleteItem(hwnd, node->children.front()->handle);
    }
    node = NodeOf(s, item);
    // With the children gone the item counts as never expanded, so its next expansion is announced
    // again and the owner can refill it.
    if (node) node->state &= ~TVIS_EXPANDEDONCE;
  }
  Relayout(hwnd);
  if (notify && NodeOf(s, item)) NotifyExpand(hwnd, s, TVN_ITEMEXPANDEDA, item, action);
  return true;
}

}  // namespace

bool Expand(HWND hwnd, HTREEITEM item, UINT action, bool user) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  Node* node = NodeOf(*s, item);
  if (!node) return false;
  // TVE_TOGGLE is both low bits, so the mask drops flags such as TVE_COLLAPSERESET: 0x8001 & 3 is
  // 1, a collapse, and CollapseItem still gets the full action. The reset flag alone gives 0 and
  // is refused.
  switch (action & TVE_TOGGLE) {
    case TVE_COLLAPSE: return CollapseItem(hwnd, *s, item, action, user);
    case TVE_EXPAND: return ExpandItem(hwnd, *s, item, user);
    case TVE_TOGGLE:
      if (node->state & TVIS_EXPANDED) return CollapseItem(hwnd, *s, item, TVE_COLLAPSE, user);
      return ExpandItem(hwnd, *s, item, user);
    default: return false;
  }
}

// Expands the parent before listing its children, because the expanding notification may be what
// adds them. Handles are copied first, as the recursion can change the list. A refused expansion
// does not stop the descent.
void ExpandAll(HWND hwnd, HTREEITEM item) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  State* s = StateOf(w);
  Expand(hwnd, item, TVE_EXPAND, true);
  Node* node = NodeOf(*s, item);
  if (!node) return;
  std::vector<HTREEITEM> children;
  for (Node* child : node->children) children.push_back(child->handle);
  for (HTREEITEM child : children) ExpandAll(hwnd, child);
}

// A null item clears the selection. Choosing the current item again sends no notification and just
// brings it into view.
bool Select(HWND hwnd, HTREEITEM item, UINT cause) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  if (item && !NodeOf(*s, item)) return false;
  if (item == s->selected) {
    if (item) EnsureVisible(hwnd, item);
    return true;
  }
  NMTREEVIEWA asking{};
  asking.action = cause;
  std::string oldText;
  std::string newText;
  asking.itemOld = Describe(NodeOf(*s, s->selected), &oldText);
  asking.itemNew = Describe(NodeOf(*s, item), &newText);
  if (SendNotify(hwnd, TVN_SELCHANGINGA, &asking.hdr)) return false;
  // The TVN_SELCHANGINGA handler may have deleted the item or selected it itself, so both are
  // checked again, and the old selection is read after the handler, not before.
  if (item && !NodeOf(*s, item)) return false;
  if (item == s->selected) return true;
  HTREEITEM old = s->selected;
  Node* oldNode = NodeOf(*s, old);
  Node* newNode = NodeOf(*s, item);
  if (oldNode) oldNode->state &= ~TVIS_SELECTED;
  if (newNode) newNode->state |= TVIS_SELECTED;
  s->selected = item;
  InvalidateItem(hwnd, old);
  InvalidateItem(hwnd, item);
  NMTREEVIEWA told{};
  told.action = cause;
  told.itemOld = Describe(oldNode, &oldText);
  told.itemNew = Describe(newNode, &newText);
  SendNotify(hwnd, TVN_SELCHANGEDA, &told.hdr);
  if (item && NodeOf(*s, item)) EnsureVisible(hwnd, item);
  return true;
}

bool SelectMessage(HWND hwnd, UINT code, HTREEITEM item) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  switch (code) {
    case TVGN_CARET: return Select(hwnd, item, TVC_UNKNOWN);
    case TVGN_DROPHILITE: {
      if (item && !NodeOf(*s, item)) return false;
      // The old mark is cleared before the new one is set, so highlighting the same item twice
      // leaves it marked. A null item just removes the highlight.
      if (Node* old = NodeOf(*s, s->dropHilite)) old->state &= ~TVIS_DROPHILITED;
      InvalidateItem(hwnd, s->dropHilite);
      s->dropHilite = item;
      if (Node* now = NodeOf(*s, item)) now->state |= TVIS_DROPHILITED;
      InvalidateItem(hwnd, item);
      return true;
    }
    case TVGN_FIRSTVISIBLE: {
      if (!NodeOf(*s, item)) return false;
      // Opens the item's ancestors first, without which it would be missing from VisibleNodes. Its
      // result is ignored because false also means that no scrolling was needed.
      EnsureVisible(hwnd, item);
      std::vector<Node*> visible = VisibleNodes(*s);
      auto at = std::find(visible.begin(), visible.end(), NodeOf(*s, item));
      if (at == visible.end()) return false;
      ScrollTo(hwnd, static_cast<int>(at - visible.begin()));
      return true;
    }
    default: return false;
  }
}

// True means that it scrolled and found no collapsed ancestor; false covers a missing item, one
// already in view and one whose ancestors had to be opened.
bool EnsureVisible(HWND hwnd, HTREEITEM item) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  Node* node = NodeOf(*s, item);
  if (!node) return false;
  std::vector<HTREEITEM> ancestors;
  for (Node* a = node->parent; a; a = a->parent) ancestors.push_back(a->handle);
  bool expanded = false;
  // Ancestors were gathered from the parent upwards, so the reverse walk opens them from the root
  // down. They are kept as handles because Expand runs handlers that may delete nodes.
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
    Node* a = NodeOf(*s, *it);
    if (a && !(a->state & TVIS_EXPANDED)) {
      Expand(hwnd, *it, TVE_EXPAND, true);
      expanded = true;
    }
  }
  node = NodeOf(*s, item);
  if (!node) return false;
  std::vector<Node*> visible = VisibleNodes(*s);
  auto at = std::find(visible.begin(), visible.end(), node);
  if (at == visible.end()) return false;
  int index = static_cast<int>(at - visible.begin());
  int top = TopIndex(*s, visible);
  // At least one row: with 0, an item already at the top would count as below the view and be
  // scrolled past.
  int per = std::max(1, VisibleCount(hwnd, *s));
  int wanted = top;
  if (index < top) {
    wanted = index;
  } else if (index >= top + per) {
    // Scrolls just far enough to make the item the last row: with top 10 and 5 rows, index 17
    // gives 13, showing rows 13 to 17.
    wanted = index - per + 1;
  }
  if (wanted == top) return false;
  ScrollTo(hwnd, wanted);
  return !expanded;
}

}  // namespace qor::win::user::treeview
