// The list view's item states: changes with their notifications, focus and selection rules, check boxes, and
// the search for items by state.
#include <algorithm>

#include "control_common.h"
#include "control_listview_internal.h"
#include "win/imagelist.h"

namespace qor::win::user::listview {
namespace {

// The item as it would be after the change, and which fields differ (LVIF_* bits).
UINT Apply(const Item& from, const LVITEMA& in, Item* to) {
  *to = from;
  UINT changed = 0;
  if (in.mask & LVIF_TEXT) {
    // LPSTR_TEXTCALLBACKA is a marker and not a readable string, so it is tested before the
    // pointer is used. A null text counts as an empty one.
    Text text = in.pszText == LPSTR_TEXTCALLBACKA ? Text{{}, true}
                                                  : Text{in.pszText ? std::string(in.pszText) : std::string(), false};
    if (text.callback != from.texts[0].callback || text.text != from.texts[0].text) {
      to->texts[0] = std::move(text);
      changed |= LVIF_TEXT;
    }
  }
  if ((in.mask & LVIF_IMAGE) && in.iImage != from.image) {
    to->image = in.iImage;
    changed |= LVIF_IMAGE;
  }
  if ((in.mask & LVIF_PARAM) && in.lParam != from.data) {
    to->data = in.lParam;
    changed |= LVIF_PARAM;
  }
  if ((in.mask & LVIF_INDENT) && in.iIndent != from.indent) {
    to->indent = in.iIndent;
    changed |= LVIF_INDENT;
  }
  if (in.mask & LVIF_STATE) {
    // Only bits in stateMask change: from 3 (focused and selected), a mask of 2 with state 0
    // leaves 1, so the focus stays.
    UINT state = (from.state & ~in.stateMask) | (in.state & in.stateMask);
    if (state != from.state) {
      to->state = state;
      changed |= LVIF_STATE;
    }
  }
  return changed;
}

// Carries one change through: work out the result, ask with LVN_ITEMCHANGING, apply it, settle
// selection and focus among the other items, then report with LVN_ITEMCHANGED. Handlers run by
// these notifications may alter the list, so the item is held by pointer and its index is looked
// up again before it is used further.
bool Change(HWND hwnd, int index, const LVITEMA& in) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  ItemPtr item = ItemAt(*s, index);
  if (!item) return false;
  Item next;
  UINT changed = Apply(*item, in, &next);
  // Setting what is already there succeeds without a notification.
  if (!changed) return true;

  NMLISTVIEW asking{};
  asking.iItem = index;
  asking.uChanged = changed;
  asking.uOldState = item->state;
  asking.uNewState = next.state;
  asking.lParam = item->data;
  // A nonzero answer refuses the change. The item is still untouched then, because Apply wrote to
  // the separate copy in next.
  if (SendNotify(hwnd, LVN_ITEMCHANGING, &asking.hdr)) return false;
  index = IndexOf(*s, item, index);
  // A negative index means that the item left the list during the notification.
  if (index < 0) return false;

  UINT oldState = item->state;
  // Worked out again from the item as it is now: the handler may have changed it, and storing the
  // first result would undo that.
  changed = Apply(*item, in, &next);
  if (!changed) return true;
  *item = std::move(next);
  if (changed & LVIF_TEXT) s->labelWidth = -1;
  InvalidateItem(hwnd, index);
  // Only bits that were turned on count: going from 1 to 3 gains 2, while clearing a bit gains
  // nothing. That also ends the recursion below, since the nested calls only clear bits.
  UINT gained = item->state & ~oldState;
  if ((gained & LVIS_SELECTED) && (w->style & LVS_SINGLESEL)) DeselectAllBut(hwnd, item);
  if (gained & LVIS_FOCUSED) {
    // The focus belongs to one item. The others are gathered first because each SetItemState below
    // sends notifications, and a handler that changed s->items would break a loop running over it.
    std::vector<ItemPtr> others;
    for (const ItemPtr& other : s->items) {
      if (other != item && (other->state & LVIS_FOCUSED)) others.push_back(other);
    }
    for (const ItemPtr& other : others) {
      int at = IndexOf(*s, other);
      if (at >= 0) SetItemState(hwnd, at, 0, LVIS_FOCUSED);
    }
    // The first item to gain the focus becomes the anchor for SelectRange if there is none yet.
    if (s->selectionMark < 0) s->selectionMark = IndexOf(*s, item);
  }
  index = IndexOf(*s, item, index);
  // The nested changes ran handlers too. If the item is gone by now, the change still counts as
  // made, but LVN_ITEMCHANGED isn't sent.
  if (index < 0) return true;
  NMLISTVIEW told{};
  told.iItem = index;
  told.uChanged = changed;
  told.uOldState = oldState;
  told.uNewState = item->state;
  told.lParam = item->data;
  SendNotify(hwnd, LVN_ITEMCHANGED, &told.hdr);
  return true;
}

UINT StateImageOf(UINT state) { return (state & LVIS_STATEIMAGEMASK) >> 12; }

}  // namespace

bool SetItem(HWND hwnd, const LVITEMA& in) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  // Subitem 0 is the item itself and is accepted even when the list has no columns.
  if (!ItemAt(*s, in.iItem) || in.iSubItem < 0 || (in.iSubItem > 0 && in.iSubItem >= ColumnCount(*s))) return false;
  // For a subitem only the text is taken; a request without LVIF_TEXT succeeds and changes
  // nothing.
  if (in.iSubItem > 0) return (in.mask & LVIF_TEXT) ? SetItemText(hwnd, in.iItem, in) : true;
  return Change(hwnd, in.iItem, in);
}

// Wraps the bits in an LVITEMA so that state changes take the same path through Change, with the
// same notifications, as a full item update.
bool SetItemState(HWND hwnd, int index, UINT state, UINT mask) {
  LVITEMA in{};
  in.mask = LVIF_STATE;
  in.iItem = index;
  in.state = state;
  in.stateMask = mask;
  return Change(hwnd, index, in);
}

bool SetItemStateMessage(HWND hwnd, int index, UINT state, UINT mask) {
  if (index != -1) return SetItemState(hwnd, index, state, mask);
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  // Every item: neither the focus nor, in a single-selection list, the selection can go to all of them.
  if (state & mask & LVIS_FOCUSED) return false;
  if ((state & mask & LVIS_SELECTED) && (w->style & LVS_SINGLESEL)) return false;
  // The loop runs over a copy because handlers may insert or delete items meanwhile. Deleted ones
  // are skipped by the lookup, and newly inserted ones keep their state.
  std::vector<ItemPtr> snapshot = s->items;
  for (const ItemPtr& item : snapshot) {
    int at = IndexOf(*s, item);
    if (at >= 0) SetItemState(hwnd, at, state, mask);
  }
  return true;
}

// Clears the selection item by item, with notifications for each one. The selected items are
// collected before the first change so that handlers can't disturb the search.
void DeselectAllBut(HWND hwnd, const ItemPtr& keep) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  State* s = StateOf(w);
  std::vector<ItemPtr> selected;
  for (const ItemPtr& item : s->items) {
    if (item != keep && (item->state & LVIS_SELECTED)) selected.push_back(item);
  }
  for (const ItemPtr& item : selected) {
    int at = IndexOf(*s, item);
    if (at >= 0) SetItemState(hwnd, at, 0, LVIS_SELECTED);
  }
}

void SelectOnly(HWND hwnd, int index) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  State* s = StateOf(w);
  ItemPtr item = ItemAt(*s, index);
  if (!item) return;
  // The others are cleared first, so their notifications come before those of the newly selected
  // item.
  DeselectAllBut(hwnd, item);
  int at = IndexOf(*s, item, index);
  if (at < 0) return;
  // Selection and focus go in one call, so the item gets a single pair of notifications for both.
  SetItemState(hwnd, at, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  at = IndexOf(*s, item, at);
  if (at >= 0) s->selectionMark = at;
}

// Selects from selectionMark to index and clears the rest, leaving an existing mark in place so
// that the next range pivots on the same item. With the mark at 3, index 6 selects 3 to 6; index 1
// after that selects 1 to 3 and clears 4 to 6. Without a usable mark, or in a single-selection
// list, it falls back to SelectOnly.
void SelectRange(HWND hwnd, int index) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  State* s = StateOf(w);
  if ((w->style & LVS_SINGLESEL) || s->selectionMark < 0 || s->selectionMark >= Count(*s)) {
    SelectOnly(hwnd, index);
    return;
  }
  ItemPtr target = ItemAt(*s, index);
  if (!target) return;
  int low = std::min(index, s->selectionMark);
  int high = std::max(index, s->selectionMark);
  // Only items whose selection must change are gathered, so the others cause no notifications.
  std::vector<ItemPtr> deselect;
  std::vector<ItemPtr> select;
  for (int i = 0; i < Count(*s); ++i) {
    const ItemPtr& item = s->items[static_cast<size_t>(i)];
    bool inside = i >= low && i <= high;
    if (inside && !(item->state & LVIS_SELECTED)) select.push_back(item);
    if (!inside && (item->state & LVIS_SELECTED)) deselect.push_back(item);
  }
  for (const ItemPtr& item : deselect) {
    int at = IndexOf(*s, item);
    if (at >= 0) SetItemState(hwnd, at, 0, LVIS_SELECTED);
  }
  for (const ItemPtr& item : select) {
    int at = IndexOf(*s, item);
    if (at >= 0) SetItemState(hwnd, at, LVIS_SELECTED, LVIS_SELECTED);
  }
  int at = IndexOf(*s, target);
  // Change takes the focus away from the item that had it.
  if (at >= 0) SetItemState(hwnd, at, LVIS_FOCUSED, LVIS_FOCUSED);
}

void ToggleCheck(HWND hwnd, int index) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  State* s = StateOf(w);
  ItemPtr item = ItemAt(*s, index);
  if (!item) return;
  // State image 2 is the checked box and 1 the unchecked one. An item without a state image also
  // goes to 2.
  UINT next = StateImageOf(item->state) == 2 ? 1 : 2;
  SetItemState(hwnd, index, INDEXTOSTATEIMAGEMASK(next), LVIS_STATEIMAGEMASK);
}

int FocusedIndex(const State& s) {
  for (int i = 0; i < Count(s); ++i) {
    if (s.items[static_cast<size_t>(i)]->state & LVIS_FOCUSED) return i;
  }
  return -1;
}

int SelectedCount(const State& s) {
  return static_cast<int>(std::count_if(s.items.begin(), s.items.end(),
                                        [](const ItemPtr& item) { return (item->state & LVIS_SELECTED) != 0; }));
}

int NextItem(HWND hwnd, int start, UINT flags) {
  WindowPtr w = Find(hwnd);
  if (!w) return -1;
  State* s = StateOf(w);
  int count = Count(*s);
  UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
  // The LVNI state flags have the same values as the LVIS bits, so they compare directly. All
  // requested bits must be set; with none requested, every item matches.
  auto matches = [&](int i) { return (s->items[static_cast<size_t>(i)]->state & wanted) == wanted; };
  UINT direction = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
  if (!direction) {
    // The start item is left out, so -1 searches from the first item.
    for (int i = std::max(start + 1, 0); i < count; ++i) {
      if (matches(i)) return i;
    }
    return -1;
  }
  if (start < 0 || start >= count) return -1;
  DWORD view = ViewOf(*w);
  int line = ItemsPerLine(hwnd, *s);
  int step = 0;
  // The direction becomes a fixed index step. In an icon view with 5 items to a line, LVNI_ABOVE
  // from 12 tries 7 and then 2. Two directions at once match no case and find nothing.
  switch (direction) {
    case LVNI_ABOVE: step = (view == LVS_ICON || view == LVS_SMALLICON) ? -line : -1; break;
    case LVNI_BELOW: step = (view == LVS_ICON || view == LVS_SMALLICON) ? line : 1; break;
    case LVNI_TOLEFT: step = view == LVS_LIST ? -line : (view == LVS_REPORT ? 0 : -1); break;
    case LVNI_TORIGHT: step = view == LVS_LIST ? line : (view == LVS_REPORT ? 0 : 1); break;
    default: return -1;
  }
  // A report view has no neighbours to the left or right, and a zero step would make the loop
  // below endless.
  if (step == 0) return -1;
  for (int i = start + step; i >= 0 && i < count; i += step) {
    if (matches(i)) return i;
  }
  return -1;
}

// Sets ownStateImages only if the image list was made, so that DropCheckBoxes knows what it has to
// destroy. Items with a state image keep it; the rest start unchecked, written directly and
// without notifications.
void EnsureCheckBoxes(State& s) {
  if (!s.ownStateImages) {
    s.stateImages = MakeCheckBoxImages();
    s.ownStateImages = s.stateImages != nullptr;
  }
  for (const ItemPtr& item : s.items) {
    if (StateImageOf(item->state) == 0) item->state |= INDEXTOSTATEIMAGEMASK(1);
  }
}

void DropCheckBoxes(State& s) {
  // An image list supplied from outside is neither destroyed nor detached.
  if (s.ownStateImages && s.stateImages) ImageList_Destroy(s.stateImages);
  if (s.ownStateImages) s.stateImages = nullptr;
  s.ownStateImages = false;
  for (const ItemPtr& item : s.items) item->state &= ~LVIS_STATEIMAGEMASK;
}

void SetExtendedStyle(HWND hwnd, DWORD mask, DWORD style) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  State* s = StateOf(w);
  // A mask of 0 means that all style bits are to be replaced.
  if (mask == 0) mask = 0xFFFFFFFF;
  DWORD old = s->exStyle;
  s->exStyle = (old & ~mask) | (style & mask);
  // Comparing old and new styles makes the check boxes follow real transitions only, so setting
  // the style again leaves the items' checks alone.
  DWORD gained = s->exStyle & ~old;
  DWORD lost = old & ~s->exStyle;
  if (gained & LVS_EX_CHECKBOXES) EnsureCheckBoxes(*s);
  if (lost & LVS_EX_CHECKBOXES) DropCheckBoxes(*s);
  ClampScroll(hwnd);  // the rows' height may have changed with the state images
  InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace qor::win::user::listview
