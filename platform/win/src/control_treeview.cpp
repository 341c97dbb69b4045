// The tree view: its window procedure, creation and destruction, image lists and the script's "select".
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "control_common.h"
#include "control_label_edit.h"
#include "control_treeview_internal.h"
#include "user_controls.h"
#include "win/codepage.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/gdi_objects.h"
#include "win/imagelist.h"
#include "win/ui_script.h"
#include "ui_script_internal.h"

namespace qor::win::user::treeview {

// Handles the tree view's messages and lets a script select an item. TreeViewWndProc looks up the
// window and its State, which StateOf creates on first use, then passes the TVM_ range to Message
// and treats the other window messages itself. The State maps item handles to nodes, while roots
// and each node's children give the order. Callers hold handles and turn them into nodes with
// NodeOf, so a handle whose item is gone gives null instead of a dangling pointer. Changes that
// affect row height go through Relayout, and changes of colour just invalidate the window.
State* StateOf(const WindowPtr& w) {
  if (!w->control) w->control = std::make_unique<State>();
  return static_cast<State*>(w->control.get());
}

// Returns null for a null or unknown handle. The pointer is good while the item exists, so look it
// up again after anything that may delete items, such as a notification.
Node* NodeOf(const State& s, HTREEITEM item) {
  if (!item) return nullptr;
  auto at = s.nodes.find(item);
  return at == s.nodes.end() ? nullptr : at->second.get();
}

// Returns the live list, not a copy: inserting or erasing in it changes the tree itself. Items
// without a parent are siblings in roots.
std::vector<Node*>& SiblingsOf(State& s, Node* node) { return node->parent ? node->parent->children : s.roots; }

// A root has depth 0, its child 1 and its grandchild 2.
int Depth(const Node* node) {
  int depth = 0;
  for (const Node* p = node->parent; p; p = p->parent) ++depth;
  return depth;
}

// A node is not its own ancestor, and a null node has none.
bool IsAncestor(const Node* ancestor, const Node* node) {
  for (const Node* p = node ? node->parent : nullptr; p; p = p->parent) {
    if (p == ancestor) return true;
  }
  return false;
}

// Lists the rows from top to bottom, including those scrolled out of view; the children of a
// collapsed node are left out with all below them. Siblings are pushed in reverse so that the
// first is popped first. With roots A and B, and A expanded over A1 and A2, the stack goes B A,
// then B A2 A1, and the result is A, A1, A2, B.
std::vector<Node*> VisibleNodes(const State& s) {
  std::vector<Node*> out;
  std::vector<Node*> stack(s.roots.rbegin(), s.roots.rend());
  while (!stack.empty()) {
    Node* node = stack.back();
    stack.pop_back();
    out.push_back(node);
    if (node->state & TVIS_EXPANDED) stack.insert(stack.end(), node->children.rbegin(), node->children.rend());
  }
  return out;
}

namespace {

LRESULT Create(HWND hwnd, const WindowPtr& w, State& s) {
  s.background = GetSysColor(COLOR_WINDOW);
  s.textColor = GetSysColor(COLOR_WINDOWTEXT);
  s.fontHeight = FontCellHeight(s.font);
  if (w->style & TVS_CHECKBOXES) {
    s.stateImages = MakeCheckBoxImages();
    // Marks the list as made here, so that Destroy frees it; a list set by the caller is left
    // alone.
    s.ownStateImages = s.stateImages != nullptr;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

// The label edit is cancelled first, while its item still exists for the closing notification.
// Then the items go, and last the check-box images if they were made here. The normal image list
// is not freed, as it belongs to the caller.
void Destroy(HWND hwnd, State& s) {
  EndLabelEdit(hwnd, true);
  DeleteItem(hwnd, TVI_ROOT);
  if (s.ownStateImages && s.stateImages) ImageList_Destroy(s.stateImages);
  s.ownStateImages = false;
  s.stateImages = nullptr;
}

bool ItemRectMessage(HWND hwnd, WPARAM textOnly, RECT* rect) {
  if (!rect) return false;
  HTREEITEM item = nullptr;
  // The caller puts the item handle into the first bytes of the same RECT that receives the
  // answer, so it must be read before ItemRect writes there.
  std::memcpy(&item, rect, sizeof item);
  return ItemRect(hwnd, item, textOnly != 0, rect);
}

LRESULT Message(HWND hwnd, State& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TVM_INSERTITEMA: {
      auto* in = reinterpret_cast<const TVINSERTSTRUCTA*>(lParam);
      return in ? reinterpret_cast<LRESULT>(InsertItem(hwnd, *in)) : 0;
    }
    case TVM_DELETEITEM: return DeleteItem(hwnd, reinterpret_cast<HTREEITEM>(lParam)) ? TRUE : FALSE;
    case TVM_EXPAND:
      return Expand(hwnd, reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam), false) ? TRUE : FALSE;
    case TVM_GETITEMRECT: return ItemRectMessage(hwnd, wParam, reinterpret_cast<RECT*>(lParam)) ? TRUE : FALSE;
    case TVM_GETCOUNT: return static_cast<LRESULT>(s.nodes.size());
    case TVM_GETINDENT: return s.indent;
    case TVM_SETINDENT:
      s.indent = std::max(0, static_cast<int>(wParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TVM_GETIMAGELIST:
      // An unknown list type gives null.
      return reinterpret_cast<LRESULT>(wParam == TVSIL_NORMAL  ? s.normalImages
                                       : wParam == TVSIL_STATE ? s.stateImages
                                                               : nullptr);
    // The old list is returned, not destroyed. That also holds for the check-box list made in
    // Create, which the caller then has to free.
    case TVM_SETIMAGELIST: {
      HIMAGELIST list = reinterpret_cast<HIMAGELIST>(lParam);
      HIMAGELIST old = nullptr;
      if (wParam == TVSIL_NORMAL) {
        old = s.normalImages;
        s.normalImages = list;
      } else if (wParam == TVSIL_STATE) {
        old = s.stateImages;
        s.stateImages = list;
        s.ownStateImages = false;  // a check-box list replaced becomes the caller's
      } else {
        return 0;
      }
      Relayout(hwnd);  // the rows' height may have changed with the images
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(NextItem(hwnd, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_SELECTITEM:
      return SelectMessage(hwnd, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam)) ? TRUE : FALSE;
    case TVM_GETITEMA: return GetItem(hwnd, reinterpret_cast<TVITEMA*>(lParam)) ? TRUE : FALSE;
    case TVM_SETITEMA: {
      auto* in = reinterpret_cast<const TVITEMA*>(lParam);
      return in && SetItem(hwnd, *in) ? TRUE : FALSE;
    }
    case TVM_EDITLABELA: return reinterpret_cast<LRESULT>(EditLabel(hwnd, reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(s.edit);
    case TVM_ENDEDITLABELNOW: {
      // Read first, because EndLabelEdit clears s.edit and the answer would then be false every
      // time.
      bool editing = s.edit != nullptr;
      EndLabelEdit(hwnd, wParam != 0);
      return editing ? TRUE : FALSE;
    }
    case TVM_GETVISIBLECOUNT: return VisibleCount(hwnd, s);
    case TVM_HITTEST: return reinterpret_cast<LRESULT>(HitTest(hwnd, reinterpret_cast<TVHITTESTINFO*>(lParam)));
    case TVM_CREATEDRAGIMAGE: {
      auto item = reinterpret_cast<HTREEITEM>(lParam);
      if (!NodeOf(s, item)) return 0;
      std::string text = ItemText(hwnd, item);
      int image = ItemImage(hwnd, item, false);
      return reinterpret_cast<LRESULT>(MakeItemDragImage(s.normalImages, image, text, s.font, ItemHeight(s)));
    }
    case TVM_SORTCHILDREN:
      return SortChildren(hwnd, reinterpret_cast<HTREEITEM>(lParam), wParam != 0, nullptr, 0) ? TRUE : FALSE;
    case TVM_SORTCHILDRENCB: {
      auto* sort = reinterpret_cast<const TVSORTCB*>(lParam);
      // A null compare function is what TVM_SORTCHILDREN passes to ask for the built-in order, so
      // a callback sort without one is refused.
      if (!sort || !sort->lpfnCompare) return FALSE;
      return SortChildren(hwnd, sort->hParent, wParam != 0, sort->lpfnCompare, sort->lParam) ? TRUE : FALSE;
    }
    case TVM_ENSUREVISIBLE: return EnsureVisible(hwnd, reinterpret_cast<HTREEITEM>(lParam)) ? TRUE : FALSE;
    case TVM_SETITEMHEIGHT: {
      // Taken before itemHeight changes, as the message answers with the previous height.
      int old = ItemHeight(s);
      // The low word is read as signed: 0xFFFF becomes -1, and like any height that is not
      // positive it is stored as 0.
      auto height = static_cast<int>(static_cast<short>(LOWORD(wParam)));
      s.itemHeight = height <= 0 ? 0 : height;
      Relayout(hwnd);
      return old;
    }
    case TVM_GETITEMHEIGHT: return ItemHeight(s);
    case TVM_SETBKCOLOR: {
      COLORREF old = s.background;
      s.background = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TVM_GETBKCOLOR: return s.background;
    case TVM_SETTEXTCOLOR: {
      COLORREF old = s.textColor;
      s.textColor = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TVM_GETTEXTCOLOR: return s.textColor;
    case TVM_GETITEMSTATE: {
      // This message has the item in wParam and the mask of wanted state bits in lParam, the
      // reverse of what the other item messages might suggest.
      Node* node = NodeOf(s, reinterpret_cast<HTREEITEM>(wParam));
      return node ? static_cast<LRESULT>(node->state & static_cast<UINT>(lParam)) : 0;
    }
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// Finds an item by its text, depth first in display order; children not inserted yet are not found.
HTREEITEM FindByText(HWND hwnd, State& s, const std::vector<Node*>& level, const std::string& text) {
  // Handles are collected before any text is fetched, and each is looked up again afterwards, so
  // an item that disappears meanwhile is skipped.
  std::vector<HTREEITEM> handles;
  for (Node* node : level) handles.push_back(node->handle);
  for (HTREEITEM handle : handles) {
    // Case is ignored and the first match wins, a parent before its children. Unlike VisibleNodes,
    // the search also enters collapsed branches.
    if (EqualNoCase(ItemText(hwnd, handle), text)) return handle;
    Node* node = NodeOf(s, handle);
    if (!node) continue;
    std::vector<Node*> children = node->children;
    if (HTREEITEM found = FindByText(hwnd, s, children, text)) return found;
  }
  return nullptr;
}

bool SelectEntry(HWND control, const std::string& entry, bool byIndex) {
  WindowPtr w = Find(control);
  if (!w) return false;
  State* s = StateOf(w);
  HTREEITEM item = nullptr;
  if (byIndex) {
    // An index counts the rows that VisibleNodes lists, so expanding or collapsing a branch
    // changes which item a number means.
    const std::vector<Node*> visible = VisibleNodes(*s);
    const int index = ScriptEntryIndex(entry, true, static_cast<int>(visible.size()), [] { return -1; });
    if (index >= 0) item = visible[static_cast<size_t>(index)]->handle;
  } else {
    std::vector<Node*> roots = s->roots;
    item = FindByText(control, *s, roots, entry);
  }
  if (!item) return false;
  // As a user does it: into the control, the item chosen (its branch opened), scrolled into view.
  SetFocus(control);
  // The focus change sends messages whose handlers may destroy the control.
  if (!IsWindow(control)) return false;
  EnsureVisible(control, item);
  // The selection is read back as well, so the script gets success only if the item really ended
  // up selected.
  return Select(control, item, TVC_BYMOUSE) && s->selected == item;
}

}  // namespace

}  // namespace qor::win::user::treeview

namespace qor::win::user {

LRESULT TreeViewWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace treeview;
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  State* s = StateOf(w);
  // Tells the tree to close its label edit; a nonzero wParam discards the typed text.
  if (message == EndLabelEditMessage()) {
    EndLabelEdit(hwnd, wParam != 0);
    return 0;
  }
  // Control messages occupy the 0x100 numbers from TV_FIRST; unknown ones in that range still
  // reach DefWindowProcA through Message.
  if (message >= TV_FIRST && message < TV_FIRST + 0x100) return Message(hwnd, *s, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: return Create(hwnd, w, *s);
    case WM_DESTROY:
      Destroy(hwnd, *s);
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_SIZE: Relayout(hwnd); return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      // fontHeight is a cached measure of font and must change with it, since EditLabel sizes its
      // edit box from it.
      s->fontHeight = FontCellHeight(s->font);
      Relayout(hwnd);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_SETFOCUS:
      // Set before the row is invalidated and the parent notified, so both see the new state.
      // ButtonDown also reads it to tell a first click from a click on a tree already in use.
      s->hasFocus = true;
      InvalidateItem(hwnd, s->selected);
      SendSimpleNotify(hwnd, NM_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->hasFocus = false;
      InvalidateItem(hwnd, s->selected);
      SendSimpleNotify(hwnd, NM_KILLFOCUS);
      return 0;
    // Makes a dialog leave the arrow keys and characters to the tree instead of using them to move
    // between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return ButtonDown(hwnd, message, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_MOUSEMOVE: return MouseMove(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: return ButtonUp(hwnd, message, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_CAPTURECHANGED:
      // Another window took the capture, so the button-up may never arrive here; dropping the
      // press makes ButtonUp ignore a late one. EndPress has already cleared the press when it
      // releases the capture itself.
      if (reinterpret_cast<HWND>(lParam) != hwnd && s->press != Press::kNone) {
        s->press = Press::kNone;
        s->pressItem = nullptr;
      }
      return 0;
    case WM_KEYDOWN: return KeyDown(hwnd, wParam, lParam);
    case WM_CHAR: return 0;
    case WM_VSCROLL: VScroll(hwnd, LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
    case WM_MOUSEWHEEL: {
      // Whole notches of 120 count, each worth three line steps: a delta of 240 gives 2 notches
      // and 6 steps up, and -120 gives 3 steps down.
      int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      for (int i = 0; i < 3 * std::abs(notches); ++i) VScroll(hwnd, notches > 0 ? 0 : 1, 0);
      return 0;
    }
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(hwnd, &client);
      HBRUSH brush = CreateSolidBrush(s->background);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      DeleteObject(brush);
      // Nonzero tells the system that the background is done, so it does not erase it again.
      return 1;
    }
    case WM_SETREDRAW:
      s->redraw = wParam != 0;
      // Repaints the whole client area, since items may have changed while redrawing was off.
      if (s->redraw) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// Ties SelectEntry to the tree view's window class, so a script's select on such a control ends up
// there.
void RegisterTreeViewActions() {
  ControlActions actions;
  actions.select = treeview::SelectEntry;
  RegisterControlActions(WC_TREEVIEWA, std::move(actions));
}

}  // namespace qor::win::user
