// The list view's mouse and keyboard, its label editing and the notifications of its header.
#include <algorithm>
#include <optional>
#include <vector>

#include "control_common.h"
#include "control_label_edit.h"
#include "control_listview_internal.h"

namespace qor::win::user::listview {
namespace {

// The record of NM_CLICK, NM_DBLCLK and NM_RCLICK: the item and column under the point.
NMITEMACTIVATE ActivateInfo(HWND hwnd, POINT pt) {
  NMITEMACTIVATE nm{};
  LVHITTESTINFO hit{};
  hit.pt = pt;
  HitTest(hwnd, &hit, true);
  nm.iItem = hit.iItem;
  // A click on empty space is still reported, with -1 for both item and column and `lParam` left
  // at zero.
  nm.iSubItem = hit.iItem >= 0 ? hit.iSubItem : -1;
  nm.ptAction = pt;
  nm.uKeyFlags = ModifierKeyFlags();
  if (WindowPtr w = Find(hwnd)) {
    if (ItemPtr item = ItemAt(*StateOf(w), hit.iItem)) nm.lParam = item->data;
  }
  return nm;
}

// The item is looked up afresh from the index, and a null result ends the call without a
// notification. Callers pass an index they found again after an earlier notification, which may be
// -1 by then.
void ActivateItem(HWND hwnd, int index) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  ItemPtr item = ItemAt(*StateOf(w), index);
  if (!item) return;
  NMITEMACTIVATE nm{};
  nm.iItem = index;
  nm.uNewState = nm.uOldState = item->state;
  nm.lParam = item->data;
  nm.uKeyFlags = ModifierKeyFlags();
  SendNotify(hwnd, LVN_ITEMACTIVATE, &nm.hdr);
}

// Forgets the press before giving up the capture, because ReleaseCapture sends WM_CAPTURECHANGED
// at once. Callers that still need the pressed item, its point or the flags copy them first.
void EndPress(HWND hwnd, State& s) {
  s.press = Press::kNone;
  s.pressItem.reset();
  s.pressDeferred = false;
  s.pressEdits = false;
  if (GetCapture() == hwnd) ReleaseCapture();
}

// The item a navigation key moves the focus to (perhaps outside the list: it is clamped); none for other keys.
std::optional<int> NavigationTarget(HWND hwnd, const Window& w, State& s, WPARAM key, int focus) {
  int count = Count(s);
  DWORD view = ViewOf(w);
  int line = ItemsPerLine(hwnd, s);
  bool icons = view == LVS_ICON || view == LVS_SMALLICON;
  // With no focused item `focus` is -1; the arrow and page keys then go to item 0 instead of
  // stepping from here.
  int from = std::max(focus, 0);
  switch (key) {
    case VK_UP: return focus < 0 ? 0 : from - (icons ? line : 1);
    case VK_DOWN: return focus < 0 ? 0 : from + (icons ? line : 1);
    case VK_LEFT:
      if (view == LVS_REPORT) return std::nullopt;
      // In the list view items run down each column, so a sideways step is a whole column of
      // `line` items; in the icon views it is one item.
      return focus < 0 ? 0 : from - (view == LVS_LIST ? line : 1);
    case VK_RIGHT:
      if (view == LVS_REPORT) return std::nullopt;
      return focus < 0 ? 0 : from + (view == LVS_LIST ? line : 1);
    case VK_HOME: return 0;
    case VK_END: return count - 1;
    case VK_PRIOR:
    case VK_NEXT: {
      // At least 1, so a view too small for a whole row doesn't give a page of zero or fewer
      // items.
      int per = std::max(1, view == LVS_REPORT ? CountPerPage(hwnd, s) : line);
      if (focus < 0) return 0;
      if (view != LVS_REPORT) return key == VK_NEXT ? from + per : from - per;
      // The first press goes to the edge of the visible page, the next one turns the page with one
      // row of overlap. With top 10 and 5 rows per page, Page Down from 12 gives 14 and from 14
      // gives 18; Page Up from 13 gives 10 and from 10 gives 6.
      int top = TopIndex(hwnd, s);
      int last = top + per - 1;
      if (key == VK_NEXT) return from < last ? last : from + per - 1;
      return from > top ? top : from - (per - 1);
    }
    default: return std::nullopt;
  }
}

}  // namespace

LRESULT ButtonDown(HWND hwnd, UINT message, WPARAM keys, POINT pt) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  State* s = StateOf(w);
  bool right = message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
  bool doubleClick = message == WM_LBUTTONDBLCLK;
  LVHITTESTINFO hit{};
  hit.pt = pt;
  HitTest(hwnd, &hit, true);
  ItemPtr item = HitSelects(hwnd, hit) ? ItemAt(*s, hit.iItem) : nullptr;
  // Decided before the focus and selection change below, so a click that first focuses the list or
  // selects the item doesn't also open its label. ButtonUp acts on the result.
  bool editCandidate = !right && !doubleClick && item && (w->style & LVS_EDITLABELS) && s->hasFocus &&
                       (item->state & (LVIS_SELECTED | LVIS_FOCUSED)) == (LVIS_SELECTED | LVIS_FOCUSED) &&
                       (hit.flags & LVHT_ONITEMLABEL) && SelectedCount(*s) == 1;
  // SetFocus sends messages synchronously, and their handlers may destroy the window or change the
  // items. Hence the window check and the new index lookup that follow.
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (!IsWindow(hwnd)) return 0;
  bool shift = (keys & MK_SHIFT) != 0;
  bool control = (keys & MK_CONTROL) != 0;
  bool single = (w->style & LVS_SINGLESEL) != 0;
  s->pressDeferred = false;
  if (item) {
    int index = IndexOf(*s, item, hit.iItem);
    if (index < 0) return 0;
    // A left press on the check box toggles it and leaves the selection as it was.
    if (!right && (hit.flags & LVHT_ONITEMSTATEICON) && (s->exStyle & LVS_EX_CHECKBOXES)) {
      ToggleCheck(hwnd, index);
    } else if (right) {
      // A right press on a selected item only moves the focus, so a context menu can apply to the
      // whole selection.
      if (item->state & LVIS_SELECTED) {
        SetItemState(hwnd, index, LVIS_FOCUSED, LVIS_FOCUSED);
      } else {
        SelectOnly(hwnd, index);
      }
    } else if (control && !single) {
      // Control toggles this item alone. Both bits are in the mask, so a selected item gets just
      // LVIS_FOCUSED and loses its selection. The item also becomes the mark from which a later
      // Shift range starts.
      UINT selected = item->state & LVIS_SELECTED;
      SetItemState(hwnd, index, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      int at = IndexOf(*s, item, index);
      if (at >= 0) s->selectionMark = at;
    } else if (shift && !single) {
      SelectRange(hwnd, index);
    } else if ((item->state & LVIS_SELECTED) && SelectedCount(*s) > 1 && !doubleClick) {
      // Deselecting the others now would break up a group the user is about to drag. ButtonUp does
      // it if no drag begins.
      s->pressDeferred = true;
      SetItemState(hwnd, index, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
      SelectOnly(hwnd, index);
    }
  } else if (!control && !shift) {
    DeselectAllBut(hwnd, nullptr);
  }
  if (!IsWindow(hwnd)) return 0;
  // A double click returns without recording a press, so the button release after it finds
  // Press::kNone and sends no NM_CLICK. A right double click is handled as an ordinary right
  // press.
  if (doubleClick) {
    NMITEMACTIVATE nm = ActivateInfo(hwnd, pt);
    SendNotify(hwnd, NM_DBLCLK, &nm.hdr);
    if (item && IsWindow(hwnd)) ActivateItem(hwnd, IndexOf(*s, item));
    return 0;
  }
  // Recorded even when no item was hit: the release still sends its click notification, while
  // MouseMove needs an item to begin a drag.
  s->press = right ? Press::kRight : Press::kLeft;
  s->pressItem = item;
  s->pressPoint = pt;
  s->pressEdits = editCandidate;
  SetCapture(hwnd);
  return 0;
}

LRESULT MouseMove(HWND hwnd, WPARAM, POINT pt) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  State* s = StateOf(w);
  if (s->press != Press::kLeft || !s->pressItem || !MovedFarEnough(s->pressPoint, pt)) return 0;
  ItemPtr item = s->pressItem;
  POINT from = s->pressPoint;
  // Ending the press first means LVN_BEGINDRAG is sent once per press, and the later release
  // neither reports a click nor reduces the selection.
  EndPress(hwnd, *s);
  int index = IndexOf(*s, item);
  if (index < 0) return 0;
  NMLISTVIEW nm{};
  nm.iItem = index;
  // The drag is reported from where the button went down, not from where the pointer has moved to.
  nm.ptAction = from;
  nm.lParam = item->data;
  SendNotify(hwnd, LVN_BEGINDRAG, &nm.hdr);
  return 0;
}

LRESULT ButtonUp(HWND hwnd, UINT message, POINT pt) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  State* s = StateOf(w);
  if (s->press == Press::kNone) return 0;
  bool right = s->press == Press::kRight;
  // Releasing the other button leaves the press under way.
  if (right != (message == WM_RBUTTONUP)) return 0;
  ItemPtr item = s->pressItem;
  bool deferred = s->pressDeferred;
  bool edits = s->pressEdits;
  EndPress(hwnd, *s);
  if (deferred && item) {
    int index = IndexOf(*s, item);
    if (index >= 0) SelectOnly(hwnd, index);
  }
  if (!IsWindow(hwnd)) return 0;
  NMITEMACTIVATE nm = ActivateInfo(hwnd, pt);
  LRESULT answer = SendNotify(hwnd, right ? NM_RCLICK : NM_CLICK, &nm.hdr);
  if (!IsWindow(hwnd)) return 0;
  // A nonzero answer to NM_RCLICK suppresses the context menu message, which carries screen
  // coordinates.
  if (right && answer == 0) {
    POINT screen = pt;
    ClientToScreen(hwnd, &screen);
    SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                 MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    return 0;
  }
  // The label opens only after the parent has seen the click, and only if its handler left the
  // focus here and the item in the list.
  if (!right && edits && item && GetFocus() == hwnd) {
    int index = IndexOf(*s, item);
    if (index >= 0) EditLabel(hwnd, index);
  }
  return 0;
}

LRESULT KeyDown(HWND hwnd, WPARAM key, LPARAM lParam) {
  NMLVKEYDOWN nm{};
  nm.wVKey = static_cast<WORD>(key);
  SendNotify(hwnd, LVN_KEYDOWN, &nm.hdr);
  // Looked up after LVN_KEYDOWN, whose handler may have destroyed the window.
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  State* s = StateOf(w);
  int focus = FocusedIndex(*s);
  switch (key) {
    case VK_RETURN:
      SendSimpleNotify(hwnd, NM_RETURN);
      // The focused index is read again because the NM_RETURN handler may have changed the list.
      if (focus >= 0 && IsWindow(hwnd)) ActivateItem(hwnd, FocusedIndex(*s));
      return 0;
    case VK_F2:
      if ((w->style & LVS_EDITLABELS) && focus >= 0) EditLabel(hwnd, focus);
      return 0;
    case VK_SPACE:
      if (focus < 0) return 0;
      if (s->exStyle & LVS_EX_CHECKBOXES) {
        ToggleCheck(hwnd, focus);
      } else if (ControlDown()) {
        UINT selected = s->items[static_cast<size_t>(focus)]->state & LVIS_SELECTED;
        SetItemState(hwnd, focus, selected ? 0 : LVIS_SELECTED, LVIS_SELECTED);
      } else if (!(s->items[static_cast<size_t>(focus)]->state & LVIS_SELECTED)) {
        SelectOnly(hwnd, focus);
      }
      return 0;
    case VK_LEFT:
    case VK_RIGHT:
      // The report view scrolls sideways with these keys and keeps its focus; the other views go
      // on to NavigationTarget.
      if (ViewOf(*w) == LVS_REPORT) {
        HScroll(hwnd, key == VK_LEFT ? 0 : 1, 0);
        return 0;
      }
      break;
    default: break;
  }
  std::optional<int> wanted = NavigationTarget(hwnd, *w, *s, key, focus);
  if (!wanted) return DefWindowProcA(hwnd, WM_KEYDOWN, key, lParam);
  // Must precede the clamp, whose upper bound would be -1 for an empty list. With 10 items, a
  // wanted index of 12 becomes 9.
  if (Count(*s) == 0) return 0;
  int target = std::clamp(*wanted, 0, Count(*s) - 1);
  // Control alone moves the focus without touching the selection, so Control+Space can then toggle
  // the item reached.
  if (ControlDown() && !ShiftDown()) {
    SetItemState(hwnd, target, LVIS_FOCUSED, LVIS_FOCUSED);
  } else if (ShiftDown() && !(w->style & LVS_SINGLESEL)) {
    SelectRange(hwnd, target);
  } else {
    SelectOnly(hwnd, target);
  }
  if (IsWindow(hwnd)) EnsureVisible(hwnd, target, false);
  return 0;
}

HWND EditLabel(HWND hwnd, int index) {
  WindowPtr w = Find(hwnd);
  if (!w) return nullptr;
  State* s = StateOf(w);
  // An edit already open is ended first: a negative index cancels it and opens nothing, any other
  // index ends it as accepted.
  if (s->edit) EndLabelEdit(hwnd, index < 0);
  if (index < 0) return nullptr;
  ItemPtr item = ItemAt(*s, index);
  if (!item) return nullptr;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  EnsureVisible(hwnd, index, false);
  std::string text = ItemText(hwnd, index, 0);
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  NMLVDISPINFOA nm{};
  nm.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  nm.item.iItem = index;
  nm.item.pszText = buffer.data();
  nm.item.cchTextMax = static_cast<int>(buffer.size());
  nm.item.state = item->state;
  nm.item.lParam = item->data;
  if (SendNotify(hwnd, LVN_BEGINLABELEDITA, &nm.hdr)) return nullptr;
  // The parent's handler may have moved or removed the item, destroyed the window or started
  // another edit, so all of these are checked before the edit window is made.
  index = IndexOf(*s, item, index);
  if (index < 0 || !IsWindow(hwnd) || s->edit) return nullptr;
  RECT label{};
  ItemRect(hwnd, index, LVIR_LABEL, &label);
  // Keeps the edit tall enough for a line of text: with a font height of 13, at least 17 pixels.
  label.bottom = std::max(label.bottom, label.top + s->fontHeight + 4);
  s->editItem = item;
  HWND edit = CreateLabelEdit(hwnd, label, text, s->font);
  if (!edit) {
    s->editItem.reset();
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
  ItemPtr item = s->editItem;
  // Cleared before any notification goes out, so a nested call finds no edit and returns instead
  // of ending the same one twice. The local copies carry the rest of the work.
  s->edit = nullptr;
  s->editItem.reset();
  std::string text = LabelEditText(edit);
  int index = IndexOf(*s, item);
  if (index >= 0) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    NMLVDISPINFOA nm{};
    nm.item.mask = LVIF_TEXT | LVIF_PARAM;
    nm.item.iItem = index;
    // A null text tells the parent that the edit was cancelled.
    nm.item.pszText = cancel ? nullptr : buffer.data();
    nm.item.cchTextMax = cancel ? 0 : static_cast<int>(buffer.size());
    nm.item.lParam = item->data;
    LRESULT keep = SendNotify(hwnd, LVN_ENDLABELEDITA, &nm.hdr);
    index = IndexOf(*s, item, index);
    // The new text is stored only when the parent answers nonzero and the item is still in the
    // list.
    if (!cancel && keep && index >= 0) {
      LVITEMA change{};
      change.mask = LVIF_TEXT;
      change.iItem = index;
      change.pszText = buffer.data();
      SetItem(hwnd, change);
    }
  }
  DestroyLabelEdit(hwnd, edit);
}

// The parent receives the header's notification first, and its answer is passed back except for
// item clicks and divider double clicks, which return 0.
LRESULT HeaderNotify(HWND hwnd, WPARAM wParam, NMHDR* header) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  HWND parent = w->IsChild() ? w->parent : nullptr;
  LRESULT answer = parent ? SendMessageA(parent, WM_NOTIFY, wParam, reinterpret_cast<LPARAM>(header)) : 0;
  if (!IsWindow(hwnd)) return answer;
  auto* nm = reinterpret_cast<NMHEADERA*>(header);
  switch (header->code) {
    case HDN_ITEMCHANGEDA:
    case HDN_ENDTRACKA:
      // A changed column width alters the total width, so the scroll position and bars are brought
      // back in line before the repaint.
      ClampScroll(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return answer;
    case HDN_ITEMCLICKA: {
      NMLISTVIEW click{};
      // LVN_COLUMNCLICK concerns no item, hence -1; the clicked column goes in `iSubItem`.
      click.iItem = -1;
      click.iSubItem = nm->iItem;
      SendNotify(hwnd, LVN_COLUMNCLICK, &click.hdr);
      return 0;
    }
    case HDN_DIVIDERDBLCLICKA: SetColumnWidth(hwnd, nm->iItem, LVSCW_AUTOSIZE); return 0;
    default: return answer;
  }
}

}  // namespace qor::win::user::listview
