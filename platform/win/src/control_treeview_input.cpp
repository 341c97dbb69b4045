// The tree view's mouse and keyboard and its label editing.
#include <algorithm>
#include <vector>

#include "control_common.h"
#include "control_label_edit.h"
#include "control_treeview_internal.h"

namespace qor::win::user::treeview {
namespace {

// Turns mouse and key input into selection, expansion, check marks, drags and label edits.
// ButtonDown records a press and takes the capture; MouseMove may turn that press into a drag, and
// ButtonUp otherwise finishes it as a click, a context menu or the start of an edit. EndPress
// clears the press before it releases the capture, because the release sends WM_CAPTURECHANGED
// back to this window. EditLabel and EndLabelEdit open and close the edit box, with edit and
// editItem in the State tying it to its item. Notifications can delete items or the window, so
// handles are looked up again after them.
void EndPress(HWND hwnd, State& s) {
  s.press = Press::kNone;
  s.pressItem = nullptr;
  s.pressEdits = false;
  if (GetCapture() == hwnd) ReleaseCapture();
}

// True on the icon, the label or the state image. The expand button and the empty parts of a row
// do not count.
bool OnItem(UINT flags) { return (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) != 0; }

void ToggleCheck(HWND hwnd, State& s, HTREEITEM item) {
  Node* node = NodeOf(s, item);
  if (!node) return;
  // The state image number is kept in bits 12 to 15, 1 being unchecked and 2 checked. A state of
  // 0x1000 gives 1 and becomes 0x2000; a row with no image yet, 0, also becomes checked. The other
  // state bits are kept.
  UINT image = (node->state & TVIS_STATEIMAGEMASK) >> 12;
  node->state = (node->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2);
  InvalidateItem(hwnd, item);
}

// The item a key moves the selection to; null for other keys or when there is none.
HTREEITEM KeyTarget(HWND hwnd, State& s, WPARAM key, bool* handled) {
  *handled = true;
  std::vector<Node*> visible = VisibleNodes(s);
  if (visible.empty()) return nullptr;
  Node* selected = NodeOf(s, s.selected);
  auto at = std::find(visible.begin(), visible.end(), selected);
  // -1 when nothing is selected or the selected item sits in a collapsed branch; up and down then
  // start at the first row.
  int index = at == visible.end() ? -1 : static_cast<int>(at - visible.begin());
  int last = static_cast<int>(visible.size()) - 1;
  // One less than the rows that fit, so a row of context stays in view: 10 rows give steps of 9.
  // It is at least 1, so the key still moves in a very small window.
  int page = std::max(1, VisibleCount(hwnd, s) - 1);
  // Clamped to the list, so a page up from row 3 by 9 asks for -6 and gets row 0.
  auto item = [&](int i) { return visible[static_cast<size_t>(std::clamp(i, 0, last))]->handle; };
  switch (key) {
    case VK_UP: return index < 0 ? item(0) : item(index - 1);
    case VK_DOWN: return index < 0 ? item(0) : item(index + 1);
    case VK_HOME: return item(0);
    case VK_END: return item(last);
    case VK_PRIOR: return item(std::max(index, 0) - page);
    case VK_NEXT: return item(std::max(index, 0) + page);
    case VK_BACK: return selected && selected->parent ? selected->parent->handle : nullptr;
    default: *handled = false; return nullptr;
  }
}

}  // namespace

LRESULT ButtonDown(HWND hwnd, UINT message, POINT pt) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  State* s = StateOf(w);
  // Taken before SetFocus, which would make it true in any case. A click that merely brings the
  // focus to the tree must not open a label edit.
  bool hadFocus = s->hasFocus && GetFocus() == hwnd;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (!IsWindow(hwnd)) return 0;
  TVHITTESTINFO hit{};
  hit.pt = pt;
  HTREEITEM item = HitTest(hwnd, &hit);
  if (message == WM_LBUTTONDBLCLK) {
    // A nonzero answer from the parent suppresses the expansion. No press is recorded for a double
    // click, so the button-up after it does nothing.
    if (SendSimpleNotify(hwnd, NM_DBLCLK) == 0 && item && OnItem(hit.flags) && IsWindow(hwnd)) {
      Expand(hwnd, item, TVE_TOGGLE, true);
    }
    return 0;
  }
  bool right = message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
  if (!right && item && (hit.flags & TVHT_ONITEMBUTTON)) {
    // Returns without recording a press, so clicking the button opens or closes the branch but
    // does not select the item.
    Expand(hwnd, item, TVE_TOGGLE, true);
    return 0;
  }
  // Goes on to record the press, so a click on the check box also selects its row on release.
  if (!right && item && (hit.flags & TVHT_ONITEMSTATEICON) && (w->style & TVS_CHECKBOXES)) ToggleCheck(hwnd, *s, item);
  s->press = right ? Press::kRight : Press::kLeft;
  // Null beside an item; the press is still recorded, so the release sends NM_CLICK but selects
  // nothing.
  s->pressItem = OnItem(hit.flags) ? item : nullptr;
  s->pressPoint = pt;
  s->pressEdits = !right && hadFocus && item && item == s->selected && (hit.flags & TVHT_ONITEMLABEL) &&
                  (w->style & TVS_EDITLABELS);
  SetCapture(hwnd);
  return 0;
}

LRESULT MouseMove(HWND hwnd, POINT pt) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  State* s = StateOf(w);
  if (s->press != Press::kLeft || !s->pressItem || !MovedFarEnough(s->pressPoint, pt)) return 0;
  // Copied because EndPress clears them. Ending the press first means that one press starts at
  // most one drag and its button-up is no longer a click.
  HTREEITEM item = s->pressItem;
  POINT from = s->pressPoint;
  EndPress(hwnd, *s);
  if ((w->style & TVS_DISABLEDRAGDROP) || !NodeOf(*s, item)) return 0;
  NMTREEVIEWA nm{};
  std::string text;
  nm.itemNew = Describe(NodeOf(*s, item), &text);
  // The drag starts from where the button went down, not from where the mouse is now.
  nm.ptDrag = from;
  SendNotify(hwnd, TVN_BEGINDRAGA, &nm.hdr);
  return 0;
}

LRESULT ButtonUp(HWND hwnd, UINT message, POINT pt) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  State* s = StateOf(w);
  if (s->press == Press::kNone) return 0;
  bool right = s->press == Press::kRight;
  // Releasing the other button leaves the press in progress.
  if (right != (message == WM_RBUTTONUP)) return 0;
  HTREEITEM item = s->pressItem;
  bool edits = s->pressEdits;
  EndPress(hwnd, *s);
  LRESULT answer = SendSimpleNotify(hwnd, right ? NM_RCLICK : NM_CLICK);
  // A nonzero answer means the parent has dealt with the click: no context menu, selection or
  // label edit follows.
  if (!IsWindow(hwnd) || answer != 0) return 0;
  if (right) {
    POINT screen = pt;
    ClientToScreen(hwnd, &screen);
    SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                 MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    return 0;
  }
  if (!item || !NodeOf(*s, item)) return 0;
  // The selection is compared again, since the NM_CLICK handler may have moved it.
  if (edits && item == s->selected) {
    EditLabel(hwnd, item);
  } else {
    Select(hwnd, item, TVC_BYMOUSE);
  }
  return 0;
}

LRESULT KeyDown(HWND hwnd, WPARAM key, LPARAM lParam) {
  NMTVKEYDOWN nm{};
  nm.wVKey = static_cast<WORD>(key);
  SendNotify(hwnd, TVN_KEYDOWN, &nm.hdr);
  // Looked up after the notification, whose handler may have destroyed the tree; its answer is not
  // used.
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  State* s = StateOf(w);
  HTREEITEM selected = s->selected;
  Node* node = NodeOf(*s, selected);
  switch (key) {
    case VK_RETURN: SendSimpleNotify(hwnd, NM_RETURN); return 0;
    case VK_F2:
      if ((w->style & TVS_EDITLABELS) && node) EditLabel(hwnd, selected);
      return 0;
    case VK_LEFT:
      if (!node) return 0;
      // Left closes an open branch first and moves to the parent on the next press; right works
      // the other way, opening the branch and then entering its first child.
      if (node->state & TVIS_EXPANDED) {
        Expand(hwnd, selected, TVE_COLLAPSE, true);
      } else if (node->parent) {
        Select(hwnd, node->parent->handle, TVC_BYKEYBOARD);
      }
      return 0;
    case VK_RIGHT:
      if (!node) return 0;
      if (!(node->state & TVIS_EXPANDED)) {
        Expand(hwnd, selected, TVE_EXPAND, true);
      } else if (!node->children.empty()) {
        Select(hwnd, node->children.front()->handle, TVC_BYKEYBOARD);
      }
      return 0;
    case VK_ADD:
    case VK_OEM_PLUS:
      if (node) Expand(hwnd, selected, TVE_EXPAND, true);
      return 0;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
      if (node) Expand(hwnd, selected, TVE_COLLAPSE, true);
      return 0;
    case VK_MULTIPLY:
      if (node) ExpandAll(hwnd, selected);
      return 0;
    case VK_SPACE:
      if (node && (w->style & TVS_CHECKBOXES)) ToggleCheck(hwnd, *s, selected);
      return 0;
    default: break;
  }
  bool handled = false;
  HTREEITEM target = KeyTarget(hwnd, *s, key, &handled);
  if (!handled) return DefWindowProcA(hwnd, WM_KEYDOWN, key, lParam);
  if (target) Select(hwnd, target, TVC_BYKEYBOARD);
  return 0;
}

HWND EditLabel(HWND hwnd, HTREEITEM item) {
  WindowPtr w = Find(hwnd);
  if (!w) return nullptr;
  State* s = StateOf(w);
  // An edit already open is closed as accepted, not cancelled. That sends a notification, so the
  // node is looked up after it.
  if (s->edit) EndLabelEdit(hwnd, false);
  Node* node = NodeOf(*s, item);
  if (!node) return nullptr;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  EnsureVisible(hwnd, item);
  std::string text = ItemText(hwnd, item);
  // The notification takes a writable, null-terminated buffer, so the text is copied.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  node = NodeOf(*s, item);
  if (!node) return nullptr;
  NMTVDISPINFOA nm{};
  nm.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE | TVIF_PARAM;
  nm.item.hItem = item;
  nm.item.state = node->state;
  nm.item.pszText = buffer.data();
  nm.item.cchTextMax = static_cast<int>(buffer.size());
  nm.item.lParam = node->data;
  if (SendNotify(hwnd, TVN_BEGINLABELEDITA, &nm.hdr)) return nullptr;
  // The parent may have refused above, or its handler may have deleted the item, destroyed the
  // tree or opened another edit.
  if (!NodeOf(*s, item) || !IsWindow(hwnd) || s->edit) return nullptr;
  RECT label{};
  if (!ItemRect(hwnd, item, true, &label)) return nullptr;
  RECT client{};
  GetClientRect(hwnd, &client);
  // Gives 40 pixels more than the label for typing, and at least 80 in all if the client area
  // allows. A label from 10 to 30 in a client 200 wide ends at max(70, 90) = 90; in a client 60
  // wide it ends at 70.
  label.right = std::max<LONG>(label.right + 40, std::min<LONG>(client.right, label.left + 80));
  label.bottom = std::max<LONG>(label.bottom, label.top + s->fontHeight + 4);
  s->editItem = item;
  HWND edit = CreateLabelEdit(hwnd, label, text, s->font);
  if (!edit) {
    // Undone on failure, so editItem does not name an item without an edit box.
    s->editItem = nullptr;
    return nullptr;
  }
  s->edit = edit;
  return edit;
}

void EndLabelEdit(HWND hwnd, bool cancel) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  State* s = StateOf(w);
  if (!s->edit) return;
  HWND edit = s->edit;
  HTREEITEM item = s->editItem;
  // Both are cleared before the notification and before the edit box is destroyed, so a nested
  // call, for example from a handler, finds no edit and returns.
  s->edit = nullptr;
  s->editItem = nullptr;
  std::string text = LabelEditText(edit);
  if (Node* node = NodeOf(*s, item)) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    NMTVDISPINFOA nm{};
    nm.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM;
    nm.item.hItem = item;
    // A null text tells the parent that the edit was cancelled.
    nm.item.pszText = cancel ? nullptr : buffer.data();
    nm.item.cchTextMax = cancel ? 0 : static_cast<int>(buffer.size());
    nm.item.lParam = node->data;
    LRESULT keep = SendNotify(hwnd, TVN_ENDLABELEDITA, &nm.hdr);
    node = NodeOf(*s, item);
    if (!cancel && keep && node) {
      // Taken from the buffer rather than from text, so a change the parent made in place is kept.
      // A zero answer leaves the old label.
      node->text = buffer.data();
      node->textCallback = false;
      InvalidateItem(hwnd, item);
    }
  }
  // Runs even if the item is gone, so the edit box does not outlive its edit.
  DestroyLabelEdit(hwnd, edit);
}

}  // namespace qor::win::user::treeview
