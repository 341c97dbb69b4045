// The tree view's items: inserting, deleting, reading and changing them, walking and sorting.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "control_common.h"
#include "control_treeview_internal.h"
#include "win/codepage.h"
#include "win/collation.h"

namespace qor::win::user::treeview {
namespace {

// This size goes to the handler as cchTextMax, and AskDisplayInfo writes a terminator at index
// 1023, so a text buffer passed to it must hold at least this many chars.
constexpr int kDispBuffer = 1024;

// Handles are unique in the process and never reused, so a stale handle finds nothing.
HTREEITEM NewHandle() {
  // Counting starts above zero, so no item gets the null handle, which stands for the root or for
  // no item. The first item gets 0x1000, the next 0x1001.
  static std::atomic<std::uintptr_t> next{0x1000};
  return reinterpret_cast<HTREEITEM>(next.fetch_add(1));
}

// Callers name the top level either way, so both forms must be tested before a lookup: neither is
// a key in the node table.
bool IsRootParent(HTREEITEM parent) { return parent == nullptr || parent == TVI_ROOT; }

// Asks the parent for callback fields of an item (TVN_GETDISPINFO); answers the record it filled.
TVITEMA AskDisplayInfo(HWND hwnd, State& s, HTREEITEM item, UINT mask, char* buffer) {
  // The returned record may point into `buffer` or at a string of the handler's, so the caller
  // must copy the text while its buffer is still alive. With no buffer, no text can be asked for.
  NMTVDISPINFOA nm{};
  Node* node = NodeOf(s, item);
  nm.item.mask = mask;
  nm.item.hItem = item;
  nm.item.state = node ? node->state : 0;
  nm.item.lParam = node ? node->data : 0;
  nm.item.pszText = buffer;
  nm.item.cchTextMax = buffer ? kDispBuffer : 0;
  // A handler that leaves the text alone thus answers an empty string; the terminator written
  // after the call bounds one that fills the whole buffer.
  if (buffer) buffer[0] = '\0';
  SendNotify(hwnd, TVN_GETDISPINFOA, &nm.hdr);
  if (buffer) buffer[kDispBuffer - 1] = '\0';
  // The handler may have deleted the item, so the pointer from before the call must not be used.
  node = NodeOf(s, item);
  // With TVIF_DI_SETITEM the answer is stored, which replaces the callback marker, and later reads
  // no longer ask. Only fields in the requested `mask` are taken, whatever else the handler filled
  // in.
  if (node && (nm.item.mask & TVIF_DI_SETITEM)) {
    if ((mask & TVIF_TEXT) && nm.item.pszText && nm.item.pszText != LPSTR_TEXTCALLBACKA) {
      node->text = nm.item.pszText;
      node->textCallback = false;
    }
    if (mask & TVIF_IMAGE) node->image = nm.item.iImage;
    if (mask & TVIF_SELECTEDIMAGE) node->selectedImage = nm.item.iSelectedImage;
    if (mask & TVIF_CHILDREN) node->childrenFlag = nm.item.cChildren;
  }
  return nm.item;
}

// Removes an item that has no children left from its siblings and from the table.
void Unlink(State& s, Node* node) {
  // Clears the handles in the state that name this item, so that selection, drop highlight, top
  // row and a pending press do not outlive it. No notification is sent here; DeleteItem moves the
  // selection beforehand.
  std::vector<Node*>& siblings = SiblingsOf(s, node);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
  if (s.selected == node->handle) s.selected = nullptr;
  if (s.dropHilite == node->handle) s.dropHilite = nullptr;
  if (s.top == node->handle) s.top = nullptr;
  if (s.pressItem == node->handle) {
    s.pressItem = nullptr;
    s.press = Press::kNone;
  }
  // The table owns the Node, so this destroys it. It comes last because the steps above still read
  // the node.
  s.nodes.erase(node->handle);
}

// Deletes an item after its children, each with TVN_DELETEITEM.
void DeleteSubtree(HWND hwnd, State& s, HTREEITEM item) {
  // The first child is fetched afresh in each round, since a handler may add or remove siblings
  // while one is being deleted. For a parent P with children A and B, the notifications come in
  // the order A, B, P.
  for (;;) {
    Node* node = NodeOf(s, item);
    if (!node || node->children.empty()) break;
    DeleteSubtree(hwnd, s, node->children.front()->handle);
  }
  Node* node = NodeOf(s, item);
  if (!node) return;
  // The label edit is cancelled while its item still exists. The item is looked up again
  // afterwards, in case ending the edit removed it.
  if (s.editItem == item) EndLabelEdit(hwnd, true);
  node = NodeOf(s, item);
  if (!node) return;
  NMTREEVIEWA nm{};
  nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
  nm.itemOld.hItem = item;
  nm.itemOld.lParam = node->data;
  SendNotify(hwnd, TVN_DELETEITEMA, &nm.hdr);
  for (;;) {  // children the handler may have added
    node = NodeOf(s, item);
    if (!node || node->children.empty()) break;
    DeleteSubtree(hwnd, s, node->children.front()->handle);
  }
  // The handler may have deleted this same item from within its notification; then there is
  // nothing left to unlink.
  node = NodeOf(s, item);
  if (node) Unlink(s, node);
}

}  // namespace

// The text pointer refers to `textStorage`, which the caller must keep alive and unchanged while
// it uses the record. Without storage pszText stays null, although the mask names the text; a null
// node gives an all-zero record.
TVITEMA Describe(const Node* node, std::string* textStorage) {
  TVITEMA item{};
  if (!node) return item;
  item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
  item.hItem = node->handle;
  item.state = node->state;
  item.stateMask = 0xFFFF;
  if (textStorage) {
    *textStorage = node->text;
    item.pszText = node->textCallback ? LPSTR_TEXTCALLBACKA : textStorage->data();
    // The size counts the terminator: "abc" gives 4.
    item.cchTextMax = static_cast<int>(textStorage->size()) + 1;
  }
  item.iImage = node->image;
  item.iSelectedImage = node->selectedImage;
  // Real children outweigh the stored flag, which counts only while the item has none and may then
  // be I_CHILDRENCALLBACK.
  item.cChildren = node->children.empty() ? node->childrenFlag : 1;
  item.lParam = node->data;
  return item;
}

// Builds the node completely, finds its place among the siblings and only then links it, so a
// failure on the way returns null and leaves the tree unchanged.
HTREEITEM InsertItem(HWND hwnd, const TVINSERTSTRUCTA& in) {
  WindowPtr w = Find(hwnd);
  if (!w) return nullptr;
  State* s = StateOf(w);
  Node* parent = nullptr;
  if (!IsRootParent(in.hParent)) {
    parent = NodeOf(*s, in.hParent);
    if (!parent) return nullptr;
  }
  std::vector<Node*>& siblings = parent ? parent->children : s->roots;
  auto node = std::make_unique<Node>();
  node->handle = NewHandle();
  node->parent = parent;
  const TVITEMA& item = in.item;
  if (item.mask & TVIF_TEXT) {
    node->textCallback = item.pszText == LPSTR_TEXTCALLBACKA;
    if (item.pszText && !node->textCallback) node->text = item.pszText;
  }
  if (item.mask & TVIF_IMAGE) node->image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) node->selectedImage = item.iSelectedImage;
  if (item.mask & TVIF_PARAM) node->data = item.lParam;
  if (item.mask & TVIF_CHILDREN) node->childrenFlag = item.cChildren;
  if (item.mask & TVIF_STATE) {
    // Selected, focused and drop-highlighted are masked off: an insert cannot set them, which
    // would put the node's bits at odds with the handles in the state.
    node->state = item.state & item.stateMask & ~(TVIS_SELECTED | TVIS_FOCUSED | TVIS_DROPHILITED);
  }
  // With the control's own check box images, an item that names no state image gets number 1,
  // since 0 means that none is drawn.
  if (s->ownStateImages && !(node->state & TVIS_STATEIMAGEMASK)) node->state |= INDEXTOSTATEIMAGEMASK(1);

  // The default, at the end, serves both TVI_LAST and a null hInsertAfter.
  size_t position = siblings.size();
  if (in.hInsertAfter == TVI_FIRST) {
    position = 0;
  } else if (in.hInsertAfter == TVI_SORT) {
    // Goes past every sibling that sorts before or equal to the new text, so equals keep their
    // insertion order: "c" put into a, c, c, d lands at position 3. Stored text is compared, which
    // is empty for a callback item inserted that way.
    position = 0;
    while (position < siblings.size() && CollateNoCase(siblings[position]->text, node->text) <= 0) ++position;
  } else if (in.hInsertAfter != TVI_LAST && in.hInsertAfter != nullptr) {
    Node* after = NodeOf(*s, in.hInsertAfter);
    auto at = std::find(siblings.begin(), siblings.end(), after);
    // An item that exists under another parent is refused as well.
    if (!after || at == siblings.end()) return nullptr;
    position = static_cast<size_t>(at - siblings.begin()) + 1;
  }
  HTREEITEM handle = node->handle;
  // The list takes the raw pointer before the table takes ownership, because `node` is null after
  // the move. Both must hold the item: the list gives the order, the table the lookup by handle.
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(position), node.get());
  s->nodes.emplace(handle, std::move(node));
  Relayout(hwnd);
  return handle;
}

bool DeleteItem(HWND hwnd, HTREEITEM item) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  if (IsRootParent(item)) {
    if (s->edit) EndLabelEdit(hwnd, true);
    // Cleared before any item goes, so the selection does not wander from item to item as they are
    // deleted.
    s->selected = nullptr;
    // Works on a copy of the handles, since each deletion changes s->roots. A root that a handler
    // has already deleted is simply not found.
    std::vector<HTREEITEM> roots;
    for (Node* root : s->roots) roots.push_back(root->handle);
    for (HTREEITEM root : roots) DeleteSubtree(hwnd, *s, root);
    s->top = nullptr;
    Relayout(hwnd);
    return true;
  }
  Node* node = NodeOf(*s, item);
  if (!node) return false;
  Node* selected = NodeOf(*s, s->selected);
  // A selection deep inside the branch counts too, as it would vanish with the branch.
  if (selected && (selected == node || IsAncestor(node, selected))) {
    // The selection moves off the items going away first: to the next sibling, else the parent, else the
    // previous sibling.
    std::vector<Node*>& siblings = SiblingsOf(*s, node);
    auto at = std::find(siblings.begin(), siblings.end(), node);
    HTREEITEM next = nullptr;
    if (at + 1 != siblings.end()) {
      next = (*(at + 1))->handle;
    } else if (node->parent) {
      next = node->parent->handle;
    } else if (at != siblings.begin()) {
      next = (*(at - 1))->handle;
    }
    // With no neighbour to take it, or when the move is refused, the selection is dropped rather
    // than left on an item about to go.
    if (!next || !Select(hwnd, next, TVC_UNKNOWN)) s->selected = nullptr;
  }
  // Goes by handle, not by `node`, because selecting may have run handlers that deleted the item.
  DeleteSubtree(hwnd, *s, item);
  Relayout(hwnd);
  return true;
}

std::string ItemText(HWND hwnd, HTREEITEM item) {
  WindowPtr w = Find(hwnd);
  if (!w) return {};
  State* s = StateOf(w);
  Node* node = NodeOf(*s, item);
  if (!node) return {};
  if (!node->textCallback) return node->text;
  char buffer[kDispBuffer];
  TVITEMA answer = AskDisplayInfo(hwnd, *s, item, TVIF_TEXT, buffer);
  // Copies the text out before `buffer` goes out of scope. An answer that is again the callback
  // marker counts as empty, since it is no readable pointer.
  return answer.pszText && answer.pszText != LPSTR_TEXTCALLBACKA ? std::string(answer.pszText) : std::string();
}

// Answers -1 for an unknown item; Paint draws no image for a negative number.
int ItemImage(HWND hwnd, HTREEITEM item, bool selected) {
  WindowPtr w = Find(hwnd);
  if (!w) return -1;
  State* s = StateOf(w);
  Node* node = NodeOf(*s, item);
  if (!node) return -1;
  int image = selected ? node->selectedImage : node->image;
  if (image != I_IMAGECALLBACK) return image;
  TVITEMA answer = AskDisplayInfo(hwnd, *s, item, selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE, nullptr);
  return selected ? answer.iSelectedImage : answer.iImage;
}

bool HasChildren(HWND hwnd, HTREEITEM item) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  Node* node = NodeOf(*s, item);
  if (!node) return false;
  if (!node->children.empty()) return true;
  // The parent is asked only when there are no real children and the flag says to ask.
  if (node->childrenFlag != I_CHILDRENCALLBACK) return node->childrenFlag != 0;
  TVITEMA answer = AskDisplayInfo(hwnd, *s, item, TVIF_CHILDREN, nullptr);
  return answer.cChildren != 0;
}

bool GetItem(HWND hwnd, TVITEMA* out) {
  WindowPtr w = Find(hwnd);
  if (!w || !out) return false;
  State* s = StateOf(w);
  HTREEITEM item = out->hItem;
  Node* node = NodeOf(*s, item);
  if (!node) return false;
  // State bits outside the caller's stateMask read as 0.
  if (out->mask & TVIF_STATE) out->state = node->state & out->stateMask;
  if (out->mask & TVIF_PARAM) out->lParam = node->data;
  if (out->mask & TVIF_IMAGE) out->iImage = ItemImage(hwnd, item, false);
  if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = ItemImage(hwnd, item, true);
  if (out->mask & TVIF_CHILDREN) {
    // Asking for an image may have let a handler delete the item, so it is looked up again before
    // its children are read.
    node = NodeOf(*s, item);
    if (!node) return false;
    out->cChildren = !node->children.empty() ? 1
                     : node->childrenFlag == I_CHILDRENCALLBACK ? (HasChildren(hwnd, item) ? 1 : 0)
                                                                : node->childrenFlag;
  }
  // Text is copied into the caller's own buffer; with a null pointer, the callback marker or no
  // room, this field is skipped without failing the call.
  if ((out->mask & TVIF_TEXT) && out->pszText && out->pszText != LPSTR_TEXTCALLBACKA && out->cchTextMax > 0) {
    CopyOut(ItemText(hwnd, item), out->pszText, out->cchTextMax);
  }
  // Answers false when a handler deleted the item along the way, even though some fields are
  // already filled.
  return NodeOf(*s, item) != nullptr;
}

bool SetItem(HWND hwnd, const TVITEMA& in) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  Node* node = NodeOf(*s, in.hItem);
  if (!node) return false;
  if (in.mask & TVIF_TEXT) {
    node->textCallback = in.pszText == LPSTR_TEXTCALLBACKA;
    // A null pointer and the callback marker both clear the stored text, so no old text lingers
    // behind a callback item.
    node->text = (in.pszText && !node->textCallback) ? std::string(in.pszText) : std::string();
  }
  if (in.mask & TVIF_IMAGE) node->image = in.iImage;
  if (in.mask & TVIF_SELECTEDIMAGE) node->selectedImage = in.iSelectedImage;
  if (in.mask & TVIF_PARAM) node->data = in.lParam;
  if (in.mask & TVIF_CHILDREN) node->childrenFlag = in.cChildren;
  // Only the bits in stateMask change: state 0x22 with mask 0x20 and new state 0 becomes 0x02.
  if (in.mask & TVIF_STATE) node->state = (node->state & ~in.stateMask) | (in.state & in.stateMask);
  InvalidateItem(hwnd, in.hItem);
  return true;
}

HTREEITEM NextItem(HWND hwnd, UINT code, HTREEITEM item) {
  WindowPtr w = Find(hwnd);
  if (!w) return nullptr;
  State* s = StateOf(w);
  // These codes do not depend on `item`, so they are answered before it is looked up and work with
  // a null handle.
  switch (code) {
    case TVGN_ROOT: return s->roots.empty() ? nullptr : s->roots.front()->handle;
    case TVGN_CARET: return s->selected;
    case TVGN_DROPHILITE: return s->dropHilite;
    case TVGN_FIRSTVISIBLE: {
      std::vector<Node*> visible = VisibleNodes(*s);
      int top = TopIndex(*s, visible);
      // TopIndex gives 0 for an empty list too, so emptiness is tested before indexing.
      return visible.empty() ? nullptr : visible[static_cast<size_t>(top)]->handle;
    }
    case TVGN_LASTVISIBLE: {
      std::vector<Node*> visible = VisibleNodes(*s);
      // This is the last item of the whole expanded tree, even when it lies below the client area.
      return visible.empty() ? nullptr : visible.back()->handle;
    }
    default: break;
  }
  Node* node = NodeOf(*s, item);
  if (code == TVGN_CHILD) {
    // Null or TVI_ROOT asks for the first top-level item, so this comes before the test that
    // rejects a missing node.
    if (!item || item == TVI_ROOT) return s->roots.empty() ? nullptr : s->roots.front()->handle;
    return node && !node->children.empty() ? node->children.front()->handle : nullptr;
  }
  if (!node) return nullptr;
  switch (code) {
    case TVGN_PARENT: return node->parent ? node->parent->handle : nullptr;
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
      std::vector<Node*>& siblings = SiblingsOf(*s, node);
      auto at = std::find(siblings.begin(), siblings.end(), node);
      if (code == TVGN_NEXT) return at + 1 != siblings.end() ? (*(at + 1))->handle : nullptr;
      return at != siblings.begin() ? (*(at - 1))->handle : nullptr;
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      std::vector<Node*> visible = VisibleNodes(*s);
      auto at = std::find(visible.begin(), visible.end(), node);
      // An item inside a collapsed branch is not in the display order and has no visible
      // neighbours.
      if (at == visible.end()) return nullptr;
      if (code == TVGN_NEXTVISIBLE) return at + 1 != visible.end() ? (*(at + 1))->handle : nullptr;
      return at != visible.begin() ? (*(at - 1))->handle : nullptr;
    }
    default: return nullptr;
  }
}

bool SortChildren(HWND hwnd, HTREEITEM parent, bool recurse, PFNTVCOMPARE compare, LPARAM param) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  Node* node = nullptr;
  if (!IsRootParent(parent)) {
    node = NodeOf(*s, parent);
    if (!node) return false;
  }
  std::vector<Node*>& children = node ? node->children : s->roots;
  // The comparison may call back into the tree: it works on a copy, which replaces the children only when they
  // did not change meanwhile.
  std::vector<Node*> original = children;
  // Texts are fetched once, before sorting, so the parent is not asked for callback text in the
  // middle of a comparison.
  std::vector<std::pair<std::string, Node*>> keyed;
  std::vector<HTREEITEM> handles;
  for (Node* child : original) handles.push_back(child->handle);
  for (HTREEITEM handle : handles) {
    std::string text = compare ? std::string() : ItemText(hwnd, handle);
    Node* child = NodeOf(*s, handle);
    // A handler asked for a text deleted one of the children; the sort gives up with the order
    // untouched.
    if (!child) return false;
    keyed.emplace_back(std::move(text), child);
  }
  // A stable sort keeps items that compare equal in their present order.
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    if (compare) return compare(a.second->data, b.second->data, param) < 0;
    return CollateNoCase(a.first, b.first) < 0;
  });
  // The parent is looked up anew, since the callbacks may have deleted it and its children list
  // with it.
  node = IsRootParent(parent) ? nullptr : NodeOf(*s, parent);
  if (!IsRootParent(parent) && !node) return false;
  std::vector<Node*>& now = node ? node->children : s->roots;
  if (now != original) return false;
  // Only the order of the pointers changes; handles, parent links and the node table stay valid.
  for (size_t i = 0; i < keyed.size(); ++i) now[i] = keyed[i].second;
  if (recurse) {
    for (HTREEITEM handle : handles) {
      // A failure deeper down does not change the answer, which speaks for this level alone.
      if (NodeOf(*s, handle)) SortChildren(hwnd, handle, true, compare, param);
    }
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

}  // namespace qor::win::user::treeview
