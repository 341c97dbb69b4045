// The list view's items and columns: inserting, deleting, texts and callbacks, columns, finding and sorting.
#include <algorithm>
#include <cstring>

#include "control_common.h"
#include "control_listview_internal.h"
#include "win/codepage.h"
#include "win/collation.h"

namespace qor::win::user::listview {
namespace {

// Keeps the items as shared Item objects in State, and the columns both in State and in the header
// control, which holds their widths and order. Texts and images marked as callbacks are asked for
// by notification each time they are needed, unless the answer says to keep them. A notification
// handler can change the list before it returns, so code that notifies holds an ItemPtr and looks
// up its index again with IndexOf before touching the list. Adding or removing a column also adds
// or removes a text in the items, so texts[column] keeps matching its column.
constexpr int kDispBuffer = 1024;
// Pixels added to a measured text, for items and header alike.
constexpr int kAutosizePadding = 12;

// LVN_GETDISPINFO for a callback text; LVIF_DI_SETITEM in the answer keeps the text.
std::string AskText(HWND hwnd, State& s, const ItemPtr& item, int index, int column) {
  // Zeroed, so a handler that answers nothing yields an empty text.
  char buffer[kDispBuffer] = {};
  NMLVDISPINFOA nm{};
  nm.item.mask = LVIF_TEXT;
  nm.item.iItem = index;
  nm.item.iSubItem = column;
  nm.item.pszText = buffer;
  nm.item.cchTextMax = kDispBuffer;
  nm.item.lParam = item->data;
  SendNotify(hwnd, LVN_GETDISPINFOA, &nm.hdr);
  // Ends the text even when a handler filled the whole buffer without a terminator.
  buffer[kDispBuffer - 1] = '\0';
  std::string text;
  // A handler may fill the buffer or point pszText at a string of its own, so the pointer is read
  // back. The callback marker is no address to read from and counts as an empty text.
  if (nm.item.pszText && nm.item.pszText != LPSTR_TEXTCALLBACKA) text = nm.item.pszText;
  // The handler may have deleted the item or a column, so both are checked again before storing.
  // The stored text clears the callback flag, and the next request is answered without a
  // notification.
  if ((nm.item.mask & LVIF_DI_SETITEM) && IndexOf(s, item, index) >= 0 &&
      static_cast<size_t>(column) < item->texts.size()) {
    item->texts[static_cast<size_t>(column)] = Text{text, false};
  }
  return text;
}

// Removes the item; with `clamp` the scroll position and bars follow at once (a bulk removal clamps once at its end).
void Remove(HWND hwnd, State& s, int index, bool clamp = true) {
  // Holds the item past the erase, for the comparison with pressItem.
  ItemPtr item = s.items[static_cast<size_t>(index)];
  s.items.erase(s.items.begin() + index);
  // A mouse press begun on this item ends with it; otherwise pressItem would name an item that is
  // no longer listed.
  if (s.pressItem == item) {
    s.pressItem.reset();
    s.press = Press::kNone;
  }
  // The mark follows its item: with mark 5, removing index 2 makes it 4. Removing index 5 itself
  // leaves 5, now the following item, or the last one if there is none; an emptied list gives -1.
  if (s.selectionMark > index) --s.selectionMark;
  if (s.selectionMark >= Count(s)) s.selectionMark = Count(s) - 1;
  // Makes LabelWidth measure again. This comes before ClampScroll, whose cell sizes can depend on
  // that width.
  s.labelWidth = -1;
  if (clamp) ClampScroll(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Translates the alignment and image flags of a list column into header flags. Left needs no case
// because it is the header's default. Both callers strip the alignment for column 0, which
// therefore stays left.
int HeaderFormat(int listFormat) {
  int format = HDF_STRING;
  switch (listFormat & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: format |= HDF_RIGHT; break;
    case LVCFMT_CENTER: format |= HDF_CENTER; break;
    default: break;
  }
  if (listFormat & LVCFMT_IMAGE) format |= HDF_IMAGE;
  return format;
}

// Measures the column through ItemText, so callback texts are asked for item by item, and Count is
// read again on each pass because a handler may change the list. A widest text of 80 gives 92, and
// column 0 adds the widths of the state and small images.
int AutosizeWidth(HWND hwnd, State& s, int column, bool useHeader) {
  int widest = 0;
  for (int i = 0; i < Count(s); ++i) widest = std::max(widest, TextWidth(s.font, ItemText(hwnd, i, column)));
  int width = widest + kAutosizePadding;
  if (column == 0) {
    width += static_cast<int>(ImageListSize(s.stateImages).cx) + static_cast<int>(ImageListSize(s.smallImages).cx);
  }
  if (useHeader) {
    if (static_cast<size_t>(column) < s.columns.size()) {
      width = std::max(width, TextWidth(s.font, s.columns[static_cast<size_t>(column)].text) + kAutosizePadding);
    }
    if (column == ColumnCount(s) - 1) {
      // The last column reaches the client area's right edge.
      std::vector<Span> spans = ColumnSpans(hwnd, s);
      RECT client{};
      GetClientRect(hwnd, &client);
      // ColumnSpans has already taken scrollX off, so adding it back gives the unscrolled left
      // edge. With a client width of 400 and a left edge of 250 the column becomes at least 150
      // wide.
      int left = spans[static_cast<size_t>(column)].left + s.scrollX;
      width = std::max(width, static_cast<int>(client.right) - left);
    }
  }
  return width;
}

}  // namespace

int ColumnCount(const State& s) { return static_cast<int>(s.columns.size()); }

// Gives the stored text or asks for a callback text; an unknown window, item or column gives an
// empty string. Asking runs a handler, so callers can't count on indexes or the item count staying
// the same across this call.
std::string ItemText(HWND hwnd, int index, int column) {
  WindowPtr w = Find(hwnd);
  if (!w) return {};
  State* s = StateOf(w);
  ItemPtr item = ItemAt(*s, index);
  if (!item || column < 0 || static_cast<size_t>(column) >= item->texts.size()) return {};
  const Text& t = item->texts[static_cast<size_t>(column)];
  if (!t.callback) return t.text;
  return AskText(hwnd, *s, item, index, column);
}

// Returns -1 for an unknown window or item. A callback image is asked for each time, unless the
// handler sets LVIF_DI_SETITEM and the item is still in the list; then the answer replaces the
// marker.
int ItemImage(HWND hwnd, int index) {
  WindowPtr w = Find(hwnd);
  if (!w) return -1;
  State* s = StateOf(w);
  ItemPtr item = ItemAt(*s, index);
  if (!item) return -1;
  if (item->image != I_IMAGECALLBACK) return item->image;
  NMLVDISPINFOA nm{};
  nm.item.mask = LVIF_IMAGE;
  nm.item.iItem = index;
  nm.item.iImage = I_IMAGECALLBACK;
  nm.item.lParam = item->data;
  SendNotify(hwnd, LVN_GETDISPINFOA, &nm.hdr);
  if ((nm.item.mask & LVIF_DI_SETITEM) && IndexOf(*s, item, index) >= 0) item->image = nm.item.iImage;
  return nm.item.iImage;
}

// Returns the index where the item landed, or -1 for a sub-item or a negative index. The handlers
// run below may move the item afterwards; the returned index does not follow.
LRESULT InsertItem(HWND hwnd, const WindowPtr& w, const LVITEMA& in) {
  if (!w || in.iSubItem != 0 || in.iItem < 0) return -1;
  State* s = StateOf(w);
  auto item = std::make_shared<Item>();
  // One text exists even without columns, because sorting here and LabelWidth read texts[0]
  // without a check.
  item->texts.resize(static_cast<size_t>(std::max(1, ColumnCount(*s))));
  if (in.mask & LVIF_TEXT) {
    if (in.pszText == LPSTR_TEXTCALLBACKA) {
      item->texts[0].callback = true;
    } else if (in.pszText) {
      item->texts[0].text = in.pszText;
    }
  }
  if (in.mask & LVIF_IMAGE) item->image = in.iImage;
  if (in.mask & LVIF_PARAM) item->data = in.lParam;
  if (in.mask & LVIF_INDENT) item->indent = in.iIndent;
  UINT initial = (in.mask & LVIF_STATE) ? (in.state & in.stateMask) : 0;
  // State image 1 is the unchecked box; it is given only when the caller chose no state image.
  if ((s->exStyle & LVS_EX_CHECKBOXES) && !(initial & LVIS_STATEIMAGEMASK)) initial |= INDEXTOSTATEIMAGEMASK(1);
  // Focus and selection are left out here and applied through SetItemState once the item is in the
  // list.
  item->state = initial & ~(LVIS_FOCUSED | LVIS_SELECTED);

  int index = std::min(in.iItem, Count(*s));
  // In a sorted list the requested index is ignored. Equal texts are passed over, so a new item
  // goes after them: adding c to a, c, c, d in ascending order stops at d and gives index 3. The
  // stored texts are compared, without asking for callback texts.
  if (w->style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    bool descending = (w->style & LVS_SORTDESCENDING) != 0;
    index = 0;
    while (index < Count(*s)) {
      int order = CollateNoCase(s->items[static_cast<size_t>(index)]->texts[0].text, item->texts[0].text);
      if (descending ? order < 0 : order > 0) break;
      ++index;
    }
  }
  s->items.insert(s->items.begin() + index, item);
  // An item inserted at or before the mark pushes it along: mark 3 becomes 4 for an insertion at
  // 3. A mark of -1 stays.
  if (s->selectionMark >= index) ++s->selectionMark;
  s->labelWidth = -1;
  // An item added only widens what can be scrolled, so the scroll position stays; while drawing is off the scroll
  // bars follow, and the whole list is invalidated, when it is turned on again.
  if (s->redraw) {
    ClampScroll(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  NMLISTVIEW nm{};
  nm.iItem = index;
  nm.lParam = item->data;
  SendNotify(hwnd, LVN_INSERTITEM, &nm.hdr);
  UINT selection = initial & (LVIS_FOCUSED | LVIS_SELECTED);
  if (selection) {
    // The LVN_INSERTITEM handler may have moved or deleted the new item, so its place is looked up
    // again.
    int at = IndexOf(*s, item, index);
    if (at >= 0) SetItemState(hwnd, at, selection, selection);
  }
  return index;
}

bool DeleteItem(HWND hwnd, int index) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  ItemPtr item = ItemAt(*s, index);
  if (!item) return false;
  // The edit ends while the item is still in the list. Ending it may change the list, hence the
  // new lookup that follows.
  if (s->editItem == item) EndLabelEdit(hwnd, true);
  index = IndexOf(*s, item, index);
  if (index < 0) return false;
  NMLISTVIEW nm{};
  nm.iItem = index;
  nm.lParam = item->data;
  SendNotify(hwnd, LVN_DELETEITEM, &nm.hdr);
  // If the handler already deleted the item, there is nothing left to remove and the result is
  // still true.
  index = IndexOf(*s, item, index);
  if (index >= 0) Remove(hwnd, *s, index);
  return true;
}

bool DeleteAllItems(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  if (s->edit) EndLabelEdit(hwnd, true);
  NMLISTVIEW all{};
  all.iItem = -1;
  // A nonzero answer means that no LVN_DELETEITEM is wanted for the single items.
  bool suppress = SendNotify(hwnd, LVN_DELETEALLITEMS, &all.hdr) != 0;
  // Walks a copy because handlers can change s->items. Items already gone are skipped, and items a
  // handler adds meanwhile are not in the copy and are not removed.
  std::vector<ItemPtr> snapshot = s->items;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    // Deleted from the last: each item is looked for at the end first.
    int index = IndexOf(*s, *it, Count(*s) - 1);
    if (index < 0) continue;
    if (!suppress) {
      NMLISTVIEW nm{};
      nm.iItem = index;
      nm.lParam = (*it)->data;
      SendNotify(hwnd, LVN_DELETEITEM, &nm.hdr);
      index = IndexOf(*s, *it, index);
      if (index < 0) continue;
    }
    Remove(hwnd, *s, index, false);
  }
  s->selectionMark = -1;
  s->topIndex = 0;
  s->scrollY = 0;
  ClampScroll(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// Fills just the fields named in the mask. Column 0 is valid even when there are no columns. Data,
// indent and image belong to the whole item, so sub-items report 0 for them.
bool GetItem(HWND hwnd, LVITEMA* out) {
  WindowPtr w = Find(hwnd);
  if (!w || !out) return false;
  State* s = StateOf(w);
  int index = out->iItem;
  int column = out->iSubItem;
  ItemPtr item = ItemAt(*s, index);
  if (!item || column < 0 || (column > 0 && column >= ColumnCount(*s))) return false;
  if (out->mask & LVIF_STATE) out->state = item->state & out->stateMask;
  if (out->mask & LVIF_PARAM) out->lParam = column == 0 ? item->data : 0;
  if (out->mask & LVIF_INDENT) out->iIndent = column == 0 ? item->indent : 0;
  if (out->mask & LVIF_IMAGE) out->iImage = column == 0 ? ItemImage(hwnd, index) : 0;
  if (out->mask & LVIF_TEXT) {
    std::string text = ItemText(hwnd, index, column);
    // The text is copied only into a real buffer with room; otherwise pszText stays untouched and
    // the call still succeeds.
    if (out->pszText && out->pszText != LPSTR_TEXTCALLBACKA && out->cchTextMax > 0) {
      CopyOut(text, out->pszText, out->cchTextMax);
    }
  }
  return true;
}

int GetItemText(HWND hwnd, int index, LVITEMA* io) {
  if (!io || !io->pszText || io->cchTextMax <= 0) return 0;
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  State* s = StateOf(w);
  // An unknown item or column leaves an empty string in the buffer, so the caller never reads old
  // content.
  if (!ItemAt(*s, index) || io->iSubItem < 0 || (io->iSubItem > 0 && io->iSubItem >= ColumnCount(*s))) {
    io->pszText[0] = '\0';
    return 0;
  }
  return CopyOut(ItemText(hwnd, index, io->iSubItem), io->pszText, io->cchTextMax);
}

bool SetItemText(HWND hwnd, int index, const LVITEMA& in) { return SetItemText(hwnd, Find(hwnd), index, in); }

bool SetItemText(HWND hwnd, const WindowPtr& w, int index, const LVITEMA& in) {
  if (!w) return false;
  State* s = StateOf(w);
  ItemPtr item = ItemAt(*s, index);
  int column = in.iSubItem;
  if (!item || column < 0 || (column > 0 && column >= ColumnCount(*s))) return false;
  // Column 0 is the item's own text and goes through SetItem; the other columns are written right
  // here.
  if (column == 0) {
    LVITEMA change{};
    change.mask = LVIF_TEXT;
    change.iItem = index;
    change.pszText = in.pszText;
    return SetItem(hwnd, change);
  }
  // Relies on the items holding max(1, ColumnCount) texts, which InsertItem, InsertColumn and
  // DeleteColumn keep up.
  Text& t = item->texts[static_cast<size_t>(column)];
  if (in.pszText == LPSTR_TEXTCALLBACKA) {
    t = Text{{}, true};
  } else {
    t.text.assign(in.pszText ? in.pszText : "");
    t.callback = false;
  }
  InvalidateItem(hwnd, w, index);
  return true;
}

LRESULT InsertColumn(HWND hwnd, int index, const LVCOLUMNA& in) {
  WindowPtr w = Find(hwnd);
  if (!w || index < 0) return -1;
  State* s = StateOf(w);
  int count = ColumnCount(*s);
  // An index past the end appends the column.
  index = std::min(index, count);
  Column column;
  column.format = (in.mask & LVCF_FMT) ? in.fmt : LVCFMT_LEFT;
  column.subItem = (in.mask & LVCF_SUBITEM) ? in.iSubItem : index;
  column.image = (in.mask & LVCF_IMAGE) ? in.iImage : 0;
  if ((in.mask & LVCF_TEXT) && in.pszText && in.pszText != LPSTR_TEXTCALLBACKA) column.text = in.pszText;
  HDITEMA hd{};
  hd.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
  hd.cxy = (in.mask & LVCF_WIDTH) ? std::max(0, in.cx) : 0;
  // Points into the local column, which must live until the header has answered.
  hd.pszText = column.text.data();
  hd.fmt = HeaderFormat(index == 0 ? (column.format & ~LVCFMT_JUSTIFYMASK) : column.format);
  hd.iImage = column.image;
  if (in.mask & LVCF_IMAGE) hd.mask |= HDI_IMAGE;
  // The header goes first: if it refuses, State is still unchanged and header items and columns
  // keep matching by index.
  if (!s->header || SendMessageA(s->header, HDM_INSERTITEMA, static_cast<WPARAM>(index),
                                 reinterpret_cast<LPARAM>(&hd)) < 0) {
    return -1;
  }
  s->columns.insert(s->columns.begin() + index, column);
  // The first column takes over the text that the items already have, so nothing is inserted for
  // it.
  if (count > 0) {
    // Text 0 stays the item's own text, even for a new column 0: texts A, B become A, empty, B.
    size_t at = static_cast<size_t>(std::max(index, 1));
    for (const ItemPtr& item : s->items) {
      item->texts.resize(static_cast<size_t>(count));
      item->texts.insert(item->texts.begin() + static_cast<std::ptrdiff_t>(at), Text{});
    }
  }
  LayoutHeader(hwnd);
  ClampScroll(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return index;
}

bool DeleteColumn(HWND hwnd, int index) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  int count = ColumnCount(*s);
  if (index < 0 || index >= count) return false;
  // Header items and columns share their index, so both must lose the same one.
  if (s->header) SendMessageA(s->header, HDM_DELETEITEM, static_cast<WPARAM>(index), 0);
  s->columns.erase(s->columns.begin() + index);
  if (count > 1) {
    // Text 0 survives the removal of column 0: A, B, C become A, C. When the sole column goes, the
    // items keep their one text.
    size_t at = static_cast<size_t>(std::max(index, 1));
    for (const ItemPtr& item : s->items) {
      if (at < item->texts.size()) item->texts.erase(item->texts.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
  ClampScroll(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// Format, text, sub-item and image come from State, while width and order are read from the
// header, where they are kept.
bool GetColumn(HWND hwnd, int index, LVCOLUMNA* out) {
  WindowPtr w = Find(hwnd);
  if (!w || !out) return false;
  State* s = StateOf(w);
  if (index < 0 || index >= ColumnCount(*s)) return false;
  const Column& column = s->columns[static_cast<size_t>(index)];
  if (out->mask & LVCF_FMT) out->fmt = column.format;
  if (out->mask & LVCF_WIDTH) out->cx = GetColumnWidth(hwnd, index);
  if ((out->mask & LVCF_TEXT) && out->pszText && out->cchTextMax > 0) {
    CopyOut(column.text, out->pszText, out->cchTextMax);
  }
  if (out->mask & LVCF_SUBITEM) out->iSubItem = column.subItem;
  if (out->mask & LVCF_IMAGE) out->iImage = column.image;
  if (out->mask & LVCF_ORDER) {
    HDITEMA hd{};
    hd.mask = HDI_ORDER;
    // Without a header the column's order is its index.
    hd.iOrder = index;
    if (s->header) SendMessageA(s->header, HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&hd));
    out->iOrder = hd.iOrder;
  }
  return true;
}

// Stores what State keeps and gathers the header's share in one HDITEM, sent as a single message
// at the end.
bool SetColumn(HWND hwnd, int index, const LVCOLUMNA& in) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  if (index < 0 || index >= ColumnCount(*s)) return false;
  Column& column = s->columns[static_cast<size_t>(index)];
  HDITEMA hd{};
  if (in.mask & LVCF_FMT) {
    column.format = in.fmt;
    hd.mask |= HDI_FORMAT;
    hd.fmt = HeaderFormat(index == 0 ? (column.format & ~LVCFMT_JUSTIFYMASK) : column.format);
  }
  if (in.mask & LVCF_SUBITEM) column.subItem = in.iSubItem;
  if (in.mask & LVCF_IMAGE) {
    column.image = in.iImage;
    hd.mask |= HDI_IMAGE;
    hd.iImage = in.iImage;
  }
  // Declared out here because hd points into it until the message returns.
  std::string text;
  if (in.mask & LVCF_TEXT) {
    column.text = (in.pszText && in.pszText != LPSTR_TEXTCALLBACKA) ? std::string(in.pszText) : std::string();
    text = column.text;
    hd.mask |= HDI_TEXT;
    hd.pszText = text.data();
  }
  if (in.mask & LVCF_WIDTH) {
    hd.mask |= HDI_WIDTH;
    hd.cxy = std::max(0, in.cx);
  }
  if (in.mask & LVCF_ORDER) {
    hd.mask |= HDI_ORDER;
    hd.iOrder = in.iOrder;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  // A change of the sub-item alone concerns State only, so it succeeds without a message.
  if (!hd.mask || !s->header) return true;
  return SendMessageA(s->header, HDM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&hd)) != 0;
}

bool SetColumnWidth(HWND hwnd, int index, int width) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  if (ViewOf(*w) == LVS_LIST) {
    // All columns of a list view share one width, so only index 0 or -1 makes sense here.
    if (index != 0 && index != -1) return false;
    // A negative width such as LVSCW_AUTOSIZE becomes 0, which makes GetColumnWidth work the width
    // out from the labels again.
    s->listColumnWidth = std::max(0, width);
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
  }
  if (ViewOf(*w) != LVS_REPORT) return false;
  if (index < 0 || index >= ColumnCount(*s)) return false;
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
    width = AutosizeWidth(hwnd, *s, index, width == LVSCW_AUTOSIZE_USEHEADER);
  }
  HDITEMA hd{};
  hd.mask = HDI_WIDTH;
  hd.cxy = std::max(0, width);
  if (!s->header) return false;
  bool done = SendMessageA(s->header, HDM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&hd)) != 0;
  ClampScroll(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return done;
}

int GetColumnWidth(HWND hwnd, int index) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  State* s = StateOf(w);
  if (ViewOf(*w) == LVS_LIST) {
    if (s->listColumnWidth > 0) return s->listColumnWidth;
    // Icon, gap, widest label and margin: 16 + 2 + 60 + 10 gives 88.
    return static_cast<int>(ImageListSize(s->smallImages).cx) + 2 + LabelWidth(hwnd, *s) + 10;
  }
  if (index < 0 || index >= ColumnCount(*s) || !s->header) return 0;
  HDITEMA hd{};
  hd.mask = HDI_WIDTH;
  SendMessageA(s->header, HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&hd));
  return hd.cxy;
}

// The search begins after `start`, so -1 begins at the top. With 5 items and start 2 it looks at 3
// and 4, and with LVFI_WRAP then at 0, 1 and 2.
int FindItem(HWND hwnd, int start, const LVFINDINFOA& find) {
  WindowPtr w = Find(hwnd);
  if (!w) return -1;
  State* s = StateOf(w);
  int count = Count(*s);
  if (count == 0) return -1;
  bool wrap = (find.flags & LVFI_WRAP) != 0;
  int begin = std::max(start + 1, 0);
  if (begin >= count) {
    if (!wrap) return -1;
    begin = 0;
  }
  std::string wanted = find.psz ? std::string(find.psz) : std::string();
  for (int k = 0; k < count; ++k) {
    int i = begin + k;
    if (i >= count) {
      if (!wrap) break;
      i -= count;
    }
    // ItemText may have run a handler that shortened the list, so the current count is checked
    // too.
    if (i >= Count(*s)) break;
    // A search by item data takes precedence over the text flags.
    if (find.flags & LVFI_PARAM) {
      if (s->items[static_cast<size_t>(i)]->data == find.lParam) return i;
      continue;
    }
    if (!(find.flags & (LVFI_STRING | LVFI_PARTIAL))) continue;
    std::string text = ItemText(hwnd, i, 0);
    if (find.flags & LVFI_PARTIAL) {
      if (text.size() >= wanted.size() && EqualNoCase(std::string_view(text).substr(0, wanted.size()), wanted)) {
        return i;
      }
    } else if (EqualNoCase(text, wanted)) {
      return i;
    }
  }
  return -1;
}

bool SortItems(HWND hwnd, PFNLVCOMPARE compare, LPARAM param) {
  WindowPtr w = Find(hwnd);
  if (!w || !compare) return false;
  State* s = StateOf(w);
  if (s->edit) EndLabelEdit(hwnd, true);
  // The comparison may call back into the list: it works on a copy, which replaces the items only when they did
  // not change meanwhile.
  std::vector<ItemPtr> original = s->items;
  std::vector<ItemPtr> sorted = original;
  // Items that compare equal keep their order.
  std::stable_sort(sorted.begin(), sorted.end(), [&](const ItemPtr& a, const ItemPtr& b) {
    return compare(a->data, b->data, param) < 0;
  });
  // A comparison that changed the list makes the sorted copy stale; it is dropped and the list
  // stays as the callback left it.
  if (s->items != original) return false;
  // The mark stays with its item, not with its index.
  ItemPtr mark = ItemAt(*s, s->selectionMark);
  s->items = std::move(sorted);
  if (mark) s->selectionMark = IndexOf(*s, mark);
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

}  // namespace qor::win::user::listview
