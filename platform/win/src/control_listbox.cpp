// The list box control.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "control_colors.h"
#include "user_controls.h"
#include "type_ahead.h"
#include "win/codepage.h"
#include "win/control_combobox.h"
#include "win/control_listbox.h"
#include "win/control_scrollbar.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/gdi_window.h"
#include "win/input.h"
#include "win/rect.h"
#include "win/timer.h"
#include "win/ui_script.h"
#include "ui_script_internal.h"

namespace qor::win::user {
namespace {

// Implements the list box in single, multiple and extended selection, in one or several columns,
// drawn here or by the parent. The window procedure works on a per-window state whose items carry
// their own selected flags, while the caret, anchor and top are indices that Insert and Delete
// keep in step. Selection, caret and scrolling go through SetSelected, SetCaret and SetTop, which
// redraw on a change. LBN_SELCHANGE follows actions of the user or a script, not the LB_ messages
// that set the selection. Messages to the parent may destroy the window, so many paths look it up
// again afterwards.
constexpr int kDefaultItemHeight = 13;
// A multi-column list box's column width until LB_SETCOLUMNWIDTH.
constexpr int kDefaultColumnWidth = 120;

struct ListItem {
  std::string text;
  // The program's item data. In an owner-drawn list without strings it is the item itself, used
  // for finding and sorting.
  ULONG_PTR data = 0;
  bool selected = false;
};

struct ListBoxState : WindowExtension {
  std::vector<ListItem> items;
  int caret = -1;   // the focus item; in a single-selection list box the selection moves with it
  int anchor = -1;  // where an extended selection's range starts
  // In a multi-column list SetTop keeps this at the first item of a column.
  int top = 0;      // the first visible item
  // One height serves every item; the geometry below divides and multiplies by it.
  int itemHeight = kDefaultItemHeight;
  bool focused = false;
  bool scrollBar = false;  // created with WS_VSCROLL: the window's bar follows the items
  HFONT font = nullptr;
  int horizontalExtent = 0;
  int columnWidth = kDefaultColumnWidth;  // LBS_MULTICOLUMN
  bool pressing = false;       // the left button went down on the list and is not yet released
  // Set by Press and Drag, and read by Release to decide whether a single-selection list reports a
  // change.
  bool pressChanged = false;   // the selection changed during the press
  bool dropped = false;        // a combo box's list shown as its drop-down list
  TypeAhead typeAhead;
};

ListBoxState* StateOf(const WindowPtr& w) {
  // Made on first use; the cast relies on the control slot holding nothing but this type.
  if (!w->control) w->control = std::make_unique<ListBoxState>();
  return static_cast<ListBoxState*>(w->control.get());
}

int Count(const ListBoxState& s) { return static_cast<int>(s.items.size()); }
// The signed cast makes a wParam of -1 negative rather than huge, so it is refused like an index
// past the end.
bool Valid(const ListBoxState& s, WPARAM index) { return static_cast<LONG_PTR>(index) >= 0 && static_cast<LONG_PTR>(index) < Count(s); }
bool Multi(const Window& w) { return (w.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool Extended(const Window& w) { return (w.style & LBS_EXTENDEDSEL) != 0; }
bool OwnerDrawn(const Window& w) { return (w.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// The style bit alone is not enough: the list must also be a child window.
bool ComboList(const Window& w) { return (w.style & LBS_COMBOBOX) != 0 && w.IsChild(); }
// Whether the items are texts. A combo box's list carries LBS_HASSTRINGS whatever the combo box's styles, as
// Windows gives it; there the combo box says it (an owner-drawn combo box without CBS_HASSTRINGS keeps data words).
bool HasStrings(const Window& w) {
  // A list drawn here holds texts, whatever LBS_HASSTRINGS says.
  if (!OwnerDrawn(w)) return true;
  if (!ComboList(w)) return (w.style & LBS_HASSTRINGS) != 0;
  return (static_cast<DWORD>(GetWindowLongA(w.parent, GWL_STYLE)) & CBS_HASSTRINGS) != 0;
}

int ClientHeight(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r.bottom;
}

bool MultiColumn(const Window& w) { return (w.style & LBS_MULTICOLUMN) != 0; }

// The items of one column (a multi-column list box) or of the whole visible height.
int Rows(HWND hwnd, const ListBoxState& s) { return std::max(1, ClientHeight(hwnd) / std::max(1, s.itemHeight)); }

// Whole columns in view of a multi-column list box, at least one.
int VisibleColumns(HWND hwnd, const ListBoxState& s) {
  RECT r{};
  GetClientRect(hwnd, &r);
  // A client area 250 wide with columns of 120 holds 2 whole columns.
  return std::max(1, static_cast<int>(r.right) / std::max(1, s.columnWidth));
}

bool IsMultiColumn(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  return w && MultiColumn(*w);
}

// The items wholly in view.
int Visible(HWND hwnd, const ListBoxState& s) {
  // With 7 rows and 2 whole columns this is 14 items; a single column gives 7.
  return IsMultiColumn(hwnd) ? Rows(hwnd, s) * VisibleColumns(hwnd, s) : Rows(hwnd, s);
}

// The items at least partly in view: one more row, or one more column.
int Shown(HWND hwnd, const ListBoxState& s) {
  // A list 100 high with items of 13 has 7 whole rows, so 8 are drawn to cover the part of a row
  // at the bottom.
  return Visible(hwnd, s) + (IsMultiColumn(hwnd) ? Rows(hwnd, s) : 1);
}

RECT ItemRect(HWND hwnd, const ListBoxState& s, int index);

// The parent's WM_CTLCOLORLISTBOX brush fills the list; the visible items' texts are drawn over it in the colours
// set, selected items in the highlight colours.
void PaintItems(const WindowPtr& w, const ListBoxState& s, HDC dc) {
  HWND hwnd = w->handle;
  // When this reports failure, no items are drawn.
  if (!PaintControlBackground(hwnd, WM_CTLCOLORLISTBOX, dc)) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  if (s.font) SelectObject(dc, s.font);
  // Stops at the last item when the list ends before the bottom of the view.
  int last = std::min(Count(s), s.top + Shown(hwnd, s));
  for (int i = s.top; i < last; ++i) {
    const ListItem& item = s.items[static_cast<size_t>(i)];
    RECT line = ItemRect(hwnd, s, i);
    COLORREF text = 0;
    COLORREF back = 0;
    if (item.selected) {
      FillRect(dc, &line, GetSysColorBrush(COLOR_HIGHLIGHT));
      // The colours the parent set are kept and put back after the item, so that unselected items
      // after it are drawn in them.
      text = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      back = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    }
    if (HasStrings(*w)) DrawTextA(dc, item.text.c_str(), -1, &line, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    if (item.selected) {
      SetTextColor(dc, text);
      SetBkColor(dc, back);
    }
  }
}

int CurSel(const ListBoxState& s) {
  // The selection is read from the flags, not stored, so it can be -1 while the caret still names
  // an item.
  for (int i = 0; i < Count(s); ++i) {
    if (s.items[static_cast<size_t>(i)].selected) return i;
  }
  return -1;
}

// A multi-column list box places its items column by column, each column as many items as the client area is
// high; the others one under the other.
RECT ItemRect(HWND hwnd, const ListBoxState& s, int index) {
  RECT client{};
  GetClientRect(hwnd, &client);
  if (IsMultiColumn(hwnd)) {
    const int rows = Rows(hwnd, s);
    const int offset = index - s.top;
    // Rounds down for items before the top too. With 5 rows and top 10, item 17 is in column 1,
    // row 2; item 8 has offset -2, which gives column -1 and row 3 instead of a negative row.
    const int column = offset >= 0 ? offset / rows : -((-offset + rows - 1) / rows);
    const int row = offset - column * rows;
    return {column * s.columnWidth, row * s.itemHeight, (column + 1) * s.columnWidth, (row + 1) * s.itemHeight};
  }
  // Items above the top get negative coordinates.
  int top = (index - s.top) * s.itemHeight;
  return {0, top, client.right, top + s.itemHeight};
}

void SendDrawItem(const WindowPtr& w, ListBoxState& s, int index, UINT action, HDC dc) {
  // Does nothing for lists drawn here, without a parent, or for an index outside the list.
  if (!OwnerDrawn(*w) || !w->parent || index < 0 || index >= Count(s)) return;
  const ListItem& item = s.items[static_cast<size_t>(index)];
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_LISTBOX;
  dis.CtlID = static_cast<UINT>(w->id);
  dis.itemID = static_cast<UINT>(index);
  dis.itemAction = action;
  // The focus state is given only while the list has the focus, so a caret in an unfocused list is
  // drawn without it.
  dis.itemState = (item.selected ? ODS_SELECTED : 0u) | (s.focused && s.caret == index ? ODS_FOCUS : 0u) |
                  ((w->style & WS_DISABLED) ? ODS_DISABLED : 0u);
  dis.hwndItem = w->handle;
  dis.hDC = dc;
  dis.rcItem = ItemRect(w->handle, s, index);
  dis.itemData = item.data;
  // The structure is on the stack, which suffices because SendMessageA returns only after the
  // parent has drawn.
  SendMessageA(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&dis));
}

bool IsShown(const WindowPtr& w, const ListBoxState& s, int index) {
  // Uses Shown rather than Visible, so that an item partly in view is redrawn too.
  return IsVisibleWindow(*w) && index >= s.top && index < s.top + Shown(w->handle, s);
}

// An item's look changed: an owner-drawn item is drawn at once, any other is left to the next paint.
void Redraw(const WindowPtr& w, ListBoxState& s, int index, UINT action) {
  if (!IsShown(w, s, index)) return;
  if (!OwnerDrawn(*w)) {
    RECT r = ItemRect(w->handle, s, index);
    InvalidateRect(w->handle, &r, TRUE);
    return;
  }
  // The parent draws straight away into a context fetched for this one item, with the action
  // telling it what changed.
  HDC dc = GetDC(w->handle);
  SendDrawItem(w, s, index, action, dc);
  ReleaseDC(w->handle, dc);
}

void SetSelected(const WindowPtr& w, ListBoxState& s, int index, bool selected) {
  ListItem& item = s.items[static_cast<size_t>(index)];
  // An unchanged item causes neither a redraw nor a message to the parent. The index must be
  // valid.
  if (item.selected == selected) return;
  // Set before the redraw, because SendDrawItem reports the state from this flag.
  item.selected = selected;
  Redraw(w, s, index, ODA_SELECT);
}

void UpdateScrollBar(const WindowPtr& w, ListBoxState& s) {
  if (MultiColumn(*w)) {
    // Columns on the horizontal bar.
    if (!(w->style & WS_HSCROLL)) return;
    const int rows = Rows(w->handle, s);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range counts columns: 12 items in 5 rows fill 3, so the last position is (12 + 4) / 5 -
    // 1 = 2.
    info.nMax = std::max(0, (Count(s) + rows - 1) / rows - 1);
    info.nPage = static_cast<UINT>(VisibleColumns(w->handle, s));
    info.nPos = s.top / rows;
    SetScrollInfo(w->handle, SB_HORZ, &info, TRUE);
    return;
  }
  if (!s.scrollBar) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // With LBS_DISABLENOSCROLL the bar is disabled instead of hidden when everything fits.
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((w->style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0u);
  info.nMin = 0;
  info.nMax = std::max(0, Count(s) - 1);
  // With the page set to the items in view, the thumb's last position is Count - Visible, the same
  // limit SetTop uses.
  info.nPage = static_cast<UINT>(Visible(w->handle, s));
  info.nPos = s.top;
  SetScrollInfo(w->handle, SB_VERT, &info, TRUE);
}

void SetTop(const WindowPtr& w, ListBoxState& s, int top) {
  // The last top that still fills the view, or 0 when all items fit.
  int highest = std::max(0, Count(s) - Visible(w->handle, s));
  if (MultiColumn(*w)) {
    // Whole columns: the top is a column's first item.
    const int rows = Rows(w->handle, s);
    // Rounded up to a whole column, so the last one can be reached: 12 items, 5 rows and one
    // column in view give 7, which becomes 10.
    highest = (highest + rows - 1) / rows * rows;
    // Rounded down to the column's first item: a top of 7 with 5 rows becomes 5.
    top = std::clamp(top, 0, highest) / rows * rows;
  }
  top = std::clamp(top, 0, std::max(highest, 0));
  // Without a change there is no repaint and no scroll bar update.
  if (top == s.top) return;
  s.top = top;
  InvalidateRect(w->handle, nullptr, TRUE);
  UpdateScrollBar(w, s);
}

void EnsureVisible(const WindowPtr& w, ListBoxState& s, int index) {
  // Callers may pass -1 for no item, as when a list without a selection is dropped.
  if (index < 0) return;
  if (MultiColumn(*w)) {
    const int rows = Rows(w->handle, s);
    const int columns = VisibleColumns(w->handle, s);
    const int column = index / rows;
    const int first = s.top / rows;
    // Scrolls no further than needed, so a column to the left becomes the first in view.
    if (column < first) SetTop(w, s, column * rows);
    // A column to the right becomes the last in view: column 4 with 2 in view makes column 3 the
    // first.
    if (column >= first + columns) SetTop(w, s, (column - columns + 1) * rows);
    return;
  }
  int visible = Visible(w->handle, s);
  if (index < s.top) {
    SetTop(w, s, index);
  } else if (index >= s.top + visible) {
    // The item becomes the last whole row: index 9 with 7 visible gives top 3, showing 3 to 9.
    SetTop(w, s, index - visible + 1);
  }
}

void SetCaret(const WindowPtr& w, ListBoxState& s, int index) {
  if (index == s.caret) return;
  int old = s.caret;
  // Changed before the redraws, so the old item is drawn without the focus and the new one with
  // it.
  s.caret = index;
  if (s.focused) {
    // The old caret is tested against the current count before its item is redrawn.
    if (old >= 0 && old < Count(s)) Redraw(w, s, old, ODA_FOCUS);
    if (index >= 0) Redraw(w, s, index, ODA_FOCUS);
  }
}

// Single selection: `index` (or nothing for -1) becomes the selection and the caret.
void SelectOnly(const WindowPtr& w, ListBoxState& s, int index) {
  // The others are cleared first, so an owner drawing at once is not shown two selected items. The
  // caret is not touched here; callers that move it use SetCaret.
  for (int i = 0; i < Count(s); ++i) {
    if (i != index) SetSelected(w, s, i, false);
  }
  if (index >= 0) SetSelected(w, s, index, true);
}

void SelectRange(const WindowPtr& w, ListBoxState& s, int from, int to, bool exclusive) {
  // The ends may come in either order, as the anchor can lie below or above the caret.
  if (from > to) std::swap(from, to);
  for (int i = 0; i < Count(s); ++i) {
    bool inside = i >= from && i <= to;
    if (inside) {
      SetSelected(w, s, i, true);
    } else if (exclusive) {
      SetSelected(w, s, i, false);
    }
  }
}

std::vector<bool> Snapshot(const ListBoxState& s) {
  // Comparing copies from before and after an action tells whether the selection really changed,
  // however many items were touched on the way.
  std::vector<bool> flags;
  flags.reserve(s.items.size());
  for (const ListItem& item : s.items) flags.push_back(item.selected);
  return flags;
}

void NotifySelChange(const WindowPtr& w) {
  // Sent only to a parent that asked for it with LBS_NOTIFY, unlike the focus codes sent through
  // Notify.
  if (w->style & LBS_NOTIFY) NotifyParent(w->handle, LBN_SELCHANGE);
}

void Notify(HWND hwnd, WORD code) { NotifyParent(hwnd, code); }

// ---- items ----

int CompareItems(const WindowPtr& w, const ListItem& a, int indexB, const ListItem& b) {
  // Texts are compared here, ignoring case; without texts the parent orders the items by their
  // data.
  if (HasStrings(*w)) return lstrcmpiA(a.text.c_str(), b.text.c_str());
  COMPAREITEMSTRUCT cis{};
  cis.CtlType = ODT_LISTBOX;
  cis.CtlID = static_cast<UINT>(w->id);
  cis.hwndItem = w->handle;
  // The first item is not in the list yet, so it has no index.
  cis.itemID1 = static_cast<UINT>(-1);
  cis.itemData1 = a.data;
  cis.itemID2 = static_cast<UINT>(indexB);
  cis.itemData2 = b.data;
  // Without a parent the items count as equal, which puts a new one at the end.
  return w->parent ? static_cast<int>(SendMessageA(w->parent, WM_COMPAREITEM, static_cast<WPARAM>(w->id),
                                                   reinterpret_cast<LPARAM>(&cis)))
                   : 0;
}

ListItem ItemFrom(const Window& w, LPARAM lParam) {
  ListItem item;
  if (HasStrings(w)) {
    // A null pointer gives an empty text.
    item.text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
  } else {
    item.data = static_cast<ULONG_PTR>(lParam);
  }
  return item;
}

int Insert(const WindowPtr& w, ListBoxState& s, int index, ListItem item) {
  // An index outside the list appends.
  if (index < 0 || index > Count(s)) index = Count(s);
  s.items.insert(s.items.begin() + index, std::move(item));
  // The caret and anchor stay on the items they named, which have moved up by one.
  if (s.caret >= index) ++s.caret;
  if (s.anchor >= index) ++s.anchor;
  // Strictly greater, unlike the two above: inserting at 3 with top 3 leaves the top alone and
  // shows the new item first, while inserting at 1 moves the top to 4 and keeps the view still.
  if (s.top > index) ++s.top;
  InvalidateRect(w->handle, nullptr, TRUE);
  UpdateScrollBar(w, s);
  return index;
}

int SortedPosition(const WindowPtr& w, ListBoxState& s, const ListItem& item) {
  // After the items that compare equal, so that equal items keep the order they were added in.
  int lo = 0, hi = Count(s);
  // A binary search, which needs the items to be in this order already. Adding c to a, c, c, e
  // compares with index 2, then 3, and returns 3, after the equal ones.
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (CompareItems(w, item, mid, s.items[static_cast<size_t>(mid)]) < 0) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
    // WM_COMPAREITEM may have destroyed the window; the search stops, and LB_ADDSTRING then gives
    // up.
    if (!Find(w->handle)) return Count(s);
  }
  return lo;
}

void SendDeleteItem(const WindowPtr& w, const ListBoxState& s, int index) {
  const ListItem& item = s.items[static_cast<size_t>(index)];
  // An owner-drawn list reports each item; any other reports only those with item data, which the
  // program may need to free.
  if (!w->parent || (!OwnerDrawn(*w) && item.data == 0)) return;
  DELETEITEMSTRUCT dis{};
  dis.CtlType = ODT_LISTBOX;
  dis.CtlID = static_cast<UINT>(w->id);
  dis.itemID = static_cast<UINT>(index);
  dis.hwndItem = w->handle;
  dis.itemData = item.data;
  SendMessageA(w->parent, WM_DELETEITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&dis));
}

void Delete(const WindowPtr& w, ListBoxState& s, int index) {
  // The parent is told while the item still exists.
  SendDeleteItem(w, s, index);
  // Its answer may have destroyed the window or shortened the list, so both are tested before the
  // erase.
  if (!Find(w->handle) || index >= Count(s)) return;
  s.items.erase(s.items.begin() + index);
  auto shift = [&](int& i) {
    if (i > index) {
      --i;
    } else if (i == index) {
      // An index on the deleted item stays, now naming the one that followed, or falls back to the
      // last. For the only item, min(0, 0 - 1) gives -1, meaning none.
      i = std::min(i, Count(s) - 1);
    }
  };
  shift(s.caret);
  shift(s.anchor);
  if (s.top > index) --s.top;
  // With fewer items the old top could leave empty rows at the bottom, so it is limited again.
  s.top = std::clamp(s.top, 0, std::max(0, Count(s) - Visible(w->handle, s)));
  InvalidateRect(w->handle, nullptr, TRUE);
  UpdateScrollBar(w, s);
}

void Reset(const WindowPtr& w, ListBoxState& s) {
  // The window and count are tested on every round, since the parent may change both while
  // handling WM_DELETEITEM.
  for (int i = 0; i < Count(s) && Find(w->handle); ++i) SendDeleteItem(w, s, i);
  s.items.clear();
  s.caret = s.anchor = -1;
  s.top = 0;
  // The state is emptied in any case; only the drawing and the scroll bar need a living window.
  if (!Find(w->handle)) return;
  InvalidateRect(w->handle, nullptr, TRUE);
  UpdateScrollBar(w, s);
}

bool Matches(const Window& w, const ListItem& item, LPARAM lParam, bool exact) {
  // Items without texts match by their data word, and exact makes no difference.
  if (!HasStrings(w)) return item.data == static_cast<ULONG_PTR>(lParam);
  std::string_view wanted = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
  if (exact) return EqualNoCase(item.text, wanted);
  // A prefix search ignoring case. An empty text is a prefix of every item.
  return item.text.size() >= wanted.size() && EqualNoCase(std::string_view(item.text).substr(0, wanted.size()), wanted);
}

// The first matching item after `start` (-1: from the first), wrapping round.
int FindItem(const Window& w, const ListBoxState& s, int start, LPARAM lParam, bool exact) {
  int n = Count(s);
  if (n == 0) return -1;
  if (start < -1 || start >= n) start = -1;
  for (int k = 1; k <= n; ++k) {
    // k starts at 1, so the start item is tried last: start 2 of 4 items tests 3, 0, 1, 2, and
    // start -1 tests 0 to 3.
    int i = (start + k) % n;
    if (Matches(w, s.items[static_cast<size_t>(i)], lParam, exact)) return i;
  }
  return -1;
}

LRESULT ItemFromPoint(HWND hwnd, const ListBoxState& s, POINT p) {
  // The low word is the index and the high word is 1 for a point outside. An empty list has no
  // item to name.
  if (s.items.empty()) return MAKELONG(0xFFFF, 1);
  RECT client{};
  GetClientRect(hwnd, &client);
  bool outside = !PtInRect(&client, p);
  if (IsMultiColumn(hwnd)) {
    // The column under x, the row under y, each kept within the list.
    const int rows = Rows(hwnd, s);
    int column = p.x < 0 ? -1 : p.x / std::max(1, s.columnWidth);
    int row = p.y < 0 ? -1 : p.y / std::max(1, s.itemHeight);
    if (row < 0 || row >= rows || column < 0) outside = true;
    row = std::clamp(row, 0, rows - 1);
    // With top 10, 5 rows, column 1 and row 2 this is 10 + 5 + 2 = 17.
    int index = s.top + std::max(column, 0) * rows + row;
    if (index >= Count(s)) {
      // Past the last item the nearest one is still returned, marked as outside.
      outside = true;
      index = Count(s) - 1;
    }
    return MAKELONG(static_cast<WORD>(index), outside ? 1 : 0);
  }
  int row = p.y < 0 ? -1 : p.y / std::max(1, s.itemHeight);
  int index = s.top + row;
  // Above the client area the item just before the top is named, so that Drag can scroll up to it.
  if (p.y < 0) index = s.top - 1;
  if (index >= Count(s)) outside = true;
  if (index < 0) {
    index = 0;
    outside = true;
  }
  // Below the last item the last one is returned, with the outside mark already set.
  index = std::min(index, Count(s) - 1);
  return MAKELONG(static_cast<WORD>(index), outside ? 1 : 0);
}

// The item under a point of the client area, or -1.
int ItemAt(HWND hwnd, const ListBoxState& s, POINT p) {
  LRESULT r = ItemFromPoint(hwnd, s, p);
  // Drops the nearest item that ItemFromPoint gives for points outside, so a click on empty space
  // hits nothing.
  return HIWORD(r) ? -1 : static_cast<int>(LOWORD(r));
}

// ---- the user ----

// A keyboard move of the caret to `target`, with the selection each style gives it.
void MoveByKey(const WindowPtr& w, ListBoxState& s, int target) {
  if (Count(s) == 0) return;
  // Callers pass targets such as caret - 1 or caret + page unchecked; they are held within the
  // list here.
  target = std::clamp(target, 0, Count(s) - 1);
  HWND hwnd = w->handle;
  if (!Multi(*w)) {
    // Found before the selection moves, so that a key at either end of the list sends no
    // notification.
    bool changed = CurSel(s) != target;
    SelectOnly(w, s, target);
    SetCaret(w, s, target);
    EnsureVisible(w, s, target);
    if (changed) NotifySelChange(w);
    return;
  }
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool control = GetKeyState(VK_CONTROL) < 0;
  // With Ctrl, or in a plain multiple-selection list, only the caret moves.
  if (Extended(*w) && !control) {
    // Shift selects from the anchor to the target and leaves the anchor in place, so further moves
    // can grow or shrink the same range.
    if (shift && s.anchor >= 0) {
      SelectRange(w, s, s.anchor, target, true);
    } else {
      SelectRange(w, s, target, target, true);
      s.anchor = target;
    }
  }
  SetCaret(w, s, target);
  EnsureVisible(w, s, target);
  // In these styles each move is reported, even when only the caret changed.
  if (Find(hwnd)) NotifySelChange(w);
}

LRESULT KeyDown(const WindowPtr& w, ListBoxState& s, WPARAM vk, LPARAM lParam) {
  HWND hwnd = w->handle;
  if ((w->style & LBS_WANTKEYBOARDINPUT) && w->parent) {
    LRESULT r = SendMessageA(w->parent, WM_VKEYTOITEM, MAKEWPARAM(static_cast<WORD>(vk), static_cast<WORD>(s.caret)),
                             reinterpret_cast<LPARAM>(hwnd));
    // An answer of -2 means the parent dealt with the key itself. An index from 0 on moves the
    // caret there, and other negative values leave the key to the handling below.
    if (!Find(hwnd) || r == -2) return 0;
    if (r >= 0) {
      MoveByKey(w, s, static_cast<int>(r));
      return 0;
    }
  }
  // One less than the view, so one item stays in sight as a link: 7 visible items give a step of
  // 6.
  int page = std::max(1, Visible(hwnd, s) - 1);
  int caret = s.caret;
  switch (vk) {
    case VK_UP:
    // Without a caret the first item is taken, as clamping -2 would also give but stated directly.
    case VK_LEFT: MoveByKey(w, s, caret < 0 ? 0 : caret - 1); return 0;
    case VK_DOWN:
    case VK_RIGHT: MoveByKey(w, s, caret + 1); return 0;
    case VK_HOME: MoveByKey(w, s, 0); return 0;
    case VK_END: MoveByKey(w, s, Count(s) - 1); return 0;
    case VK_PRIOR: MoveByKey(w, s, caret < 0 ? 0 : caret - page); return 0;
    case VK_NEXT: MoveByKey(w, s, caret < 0 ? page : caret + page); return 0;
    case VK_SPACE:
      if (Multi(*w) && s.caret >= 0) {
        int i = s.caret;
        // In an extended list Space selects just the caret's item, and Ctrl+Space toggles it. A
        // plain multiple-selection list toggles in either case.
        if (Extended(*w) && GetKeyState(VK_CONTROL) >= 0) {
          SelectRange(w, s, i, i, true);
        } else {
          SetSelected(w, s, i, !s.items[static_cast<size_t>(i)].selected);
        }
        s.anchor = i;
        NotifySelChange(w);
      }
      return 0;
    default: return DefWindowProcA(hwnd, WM_KEYDOWN, vk, lParam);
  }
}

LRESULT Char(const WindowPtr& w, ListBoxState& s, unsigned char c) {
  HWND hwnd = w->handle;
  if ((w->style & LBS_WANTKEYBOARDINPUT) && w->parent) {
    LRESULT r = SendMessageA(w->parent, WM_CHARTOITEM, MAKEWPARAM(c, static_cast<WORD>(s.caret)),
                             reinterpret_cast<LPARAM>(hwnd));
    // The answer is read as for WM_VKEYTOITEM in KeyDown.
    if (!Find(hwnd) || r == -2) return 0;
    if (r >= 0) {
      MoveByKey(w, s, static_cast<int>(r));
      return 0;
    }
  }
  // Control characters are ignored, a list without texts cannot be searched, and in the multiple
  // styles Space was already handled by KeyDown.
  if (c < 0x20 || !HasStrings(*w) || (c == ' ' && Multi(*w))) return 0;
  const TypeAhead::Search search =
      s.typeAhead.Type(static_cast<char>(c), (w->style & LBS_SORT) != 0, s.caret, VirtualClockNow());
  // The search wraps round, and a prefix without a match leaves the selection alone.
  int found = FindItem(*w, s, search.after, reinterpret_cast<LPARAM>(search.prefix.c_str()), false);
  if (found >= 0) MoveByKey(w, s, found);
  return 0;
}

// A press of the left button on the list (not a combo box's dropped list).
void Press(const WindowPtr& w, ListBoxState& s, POINT p, WPARAM keys) {
  HWND hwnd = w->handle;
  // The list inside a combo box hands the focus to the combo box instead of taking it.
  if (ComboList(*w)) {
    SetFocus(w->parent);
  } else {
    SetFocus(hwnd);
  }
  // The focus change notifies the program, which may destroy the window.
  if (!Find(hwnd)) return;
  int index = ItemAt(hwnd, s, p);
  std::vector<bool> before = Snapshot(s);
  if (index >= 0) {
    if (!Multi(*w)) {
      SelectOnly(w, s, index);
    } else if (!Extended(*w)) {
      // In a plain multiple-selection list each press toggles one item and leaves the rest.
      SetSelected(w, s, index, !s.items[static_cast<size_t>(index)].selected);
      s.anchor = index;
    } else if ((keys & MK_SHIFT) && s.anchor >= 0) {
      // Shift selects from the anchor; with Ctrl as well, the items outside the range keep their
      // state.
      SelectRange(w, s, s.anchor, index, !(keys & MK_CONTROL));
    } else if (keys & MK_CONTROL) {
      SetSelected(w, s, index, !s.items[static_cast<size_t>(index)].selected);
      s.anchor = index;
    } else {
      SelectRange(w, s, index, index, true);
      s.anchor = index;
    }
    SetCaret(w, s, index);
    EnsureVisible(w, s, index);
  }
  // Set even when the press hit no item, so that a drag from empty space onto the items still
  // selects.
  s.pressing = true;
  s.pressChanged = Snapshot(s) != before;
  SetCapture(hwnd);
}

// Dragging with the button down moves a single or extended selection along.
void Drag(const WindowPtr& w, ListBoxState& s, POINT p) {
  // A plain multiple-selection list toggles on the press, so dragging does not select in it.
  if (Count(s) == 0 || (Multi(*w) && !Extended(*w))) return;
  LRESULT r = ItemFromPoint(w->handle, s, p);
  int index = LOWORD(r);
  // Above or below the client area ItemFromPoint names a nearby item, and bringing it into view
  // scrolls the list as the mouse moves.
  if (p.y < 0 || p.y >= ClientHeight(w->handle)) EnsureVisible(w, s, index);
  std::vector<bool> before = Snapshot(s);
  if (!Multi(*w)) {
    SelectOnly(w, s, index);
  } else if (s.anchor >= 0) {
    SelectRange(w, s, s.anchor, index, true);
  }
  SetCaret(w, s, index);
  // Only ever set here, not cleared: dragging away and back to the first item still counts as a
  // change.
  if (Snapshot(s) != before) s.pressChanged = true;
}

void Release(const WindowPtr& w, ListBoxState& s) {
  HWND hwnd = w->handle;
  if (!s.pressing) return;
  // Cleared before the capture goes, so a second call, such as from WM_KILLFOCUS, returns at once.
  s.pressing = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  // Single selection reports only a real change, while the multiple styles report each release.
  if (Find(hwnd) && (s.pressChanged || Multi(*w))) NotifySelChange(w);
}

// The mouse on a combo box's dropped list: the press may be outside (the combo box decides what that means);
// releasing the button over an item chooses it.
LRESULT DroppedMouse(const WindowPtr& w, ListBoxState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = w->handle;
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  RECT client{};
  GetClientRect(hwnd, &client);
  bool inside = PtInRect(&client, p) != FALSE;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!inside) {
        POINT screen = p;
        // The combo box has another client origin, so the point is sent in screen coordinates.
        ClientToScreen(hwnd, &screen);
        SendMessageA(w->parent, kComboListClickOutside, 0,
                     MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
        return 0;
      }
      s.pressing = true;
      [[fallthrough]];
    case WM_MOUSEMOVE:
      // Moving without the button selects nothing. Testing MK_LBUTTON as well lets a press begun
      // elsewhere be dragged onto the list.
      if (inside && (s.pressing || (wParam & MK_LBUTTON))) {
        int index = ItemAt(hwnd, s, p);
        if (index >= 0) {
          SelectOnly(w, s, index);
          SetCaret(w, s, index);
        }
      }
      return 0;
    case WM_LBUTTONUP: {
      // A release inside counts even when the press was not seen here, as after a drag from the
      // combo box.
      bool wasPressing = s.pressing || inside;
      s.pressing = false;
      int index = inside ? ItemAt(hwnd, s, p) : -1;
      if (wasPressing && index >= 0) SendMessageA(w->parent, kComboListChosen, static_cast<WPARAM>(index), 0);
      return 0;
    }
    default: return 0;
  }
}

}  // namespace

LRESULT ListBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  ListBoxState* s = StateOf(w);
  switch (message) {
    case WM_CREATE: {
      s->scrollBar = (w->style & WS_VSCROLL) != 0;
      if (OwnerDrawn(*w) && w->parent) {
        RECT client{};
        GetClientRect(hwnd, &client);
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_LISTBOX;
        mis.CtlID = static_cast<UINT>(w->id);
        mis.itemID = 0;
        mis.itemWidth = static_cast<UINT>(client.right);
        mis.itemHeight = kDefaultItemHeight;
        SendMessageA(w->parent, WM_MEASUREITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&mis));
        // The parent destroyed the window while answering, and -1 makes the creation fail.
        if (!Find(hwnd)) return -1;
        // The structure went out with the default height, and a parent that sets 0 keeps that
        // default too.
        if (mis.itemHeight > 0) s->itemHeight = static_cast<int>(mis.itemHeight);
      }
      UpdateScrollBar(w, *s);
      return 0;
    }
    case WM_DESTROY:
      // Reports the items with WM_DELETEITEM while the window is being destroyed, so the program
      // can free their data.
      Reset(w, *s);
      return 0;
    case WM_SIZE:
      // A taller window shows more items, which may leave the old top too far down.
      s->top = std::clamp(s->top, 0, std::max(0, Count(*s) - Visible(hwnd, *s)));
      UpdateScrollBar(w, *s);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      BeginPaint(hwnd, &ps);
      if (OwnerDrawn(*w)) {
        int last = std::min(Count(*s), s->top + Shown(hwnd, *s));
        // The window is looked up for every item, as the parent's drawing code runs in between.
        for (int i = s->top; i < last && Find(hwnd); ++i) SendDrawItem(w, *s, i, ODA_DRAWENTIRE, ps.hdc);
      } else {
        PaintItems(w, *s, ps.hdc);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFOCUS:
      s->focused = true;
      if (s->caret >= 0) Redraw(w, *s, s->caret, ODA_FOCUS);
      Notify(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      if (s->caret >= 0 && s->caret < Count(*s)) Redraw(w, *s, s->caret, ODA_FOCUS);
      // A press still under way ends here with its notification; if that destroys the window,
      // LBN_KILLFOCUS is not sent.
      Release(w, *s);
      if (Find(hwnd)) Notify(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN: return KeyDown(w, *s, wParam, lParam);
    case WM_CHAR: return Char(w, *s, static_cast<unsigned char>(wParam));
    case WM_LBUTTONDOWN:
      if (s->dropped) return DroppedMouse(w, *s, message, wParam, lParam);
      Press(w, *s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
      return 0;
    case WM_MOUSEMOVE:
      if (s->dropped) return DroppedMouse(w, *s, message, wParam, lParam);
      if (s->pressing && GetCapture() == hwnd) Drag(w, *s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
      if (s->dropped) return DroppedMouse(w, *s, message, wParam, lParam);
      Release(w, *s);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (s->dropped) return DroppedMouse(w, *s, message, wParam, lParam);
      if (w->style & LBS_NOTIFY) NotifyParent(hwnd, LBN_DBLCLK);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window ends the drag without a notification.
      if (reinterpret_cast<HWND>(lParam) != hwnd) s->pressing = false;
      return 0;
    case WM_MOUSEWHEEL: {
      int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      // Turning the wheel up gives positive notches and moves towards the first item: 240 is 2
      // notches, so 6 items, or 2 columns.
      if (notches) SetTop(w, *s, s->top - (MultiColumn(*w) ? Rows(hwnd, *s) : 3) * notches);
      return 0;
    }
    case WM_HSCROLL: {
      if (!MultiColumn(*w)) return 0;
      const int rows = Rows(hwnd, *s);
      const int page = VisibleColumns(hwnd, *s) * rows;
      switch (LOWORD(wParam)) {
        case SB_LINELEFT: SetTop(w, *s, s->top - rows); break;
        case SB_LINERIGHT: SetTop(w, *s, s->top + rows); break;
        case SB_PAGELEFT: SetTop(w, *s, s->top - page); break;
        case SB_PAGERIGHT: SetTop(w, *s, s->top + page); break;
        case SB_LEFT: SetTop(w, *s, 0); break;
        // Passes a value past the end and leaves it to SetTop to find the highest top.
        case SB_RIGHT: SetTop(w, *s, Count(*s)); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
          // The track position has 32 bits and HIWORD only 16, so the message's value serves only
          // when the query fails.
          int pos = GetScrollInfo(hwnd, SB_HORZ, &info) ? info.nTrackPos : HIWORD(wParam);
          // The bar counts columns, the top counts items.
          SetTop(w, *s, pos * rows);
          break;
        }
        default: break;
      }
      return 0;
    }
    case WM_VSCROLL: {
      if (MultiColumn(*w)) return 0;
      int visible = Visible(hwnd, *s);
      switch (LOWORD(wParam)) {
        case SB_LINEUP: SetTop(w, *s, s->top - 1); break;
        case SB_LINEDOWN: SetTop(w, *s, s->top + 1); break;
        case SB_PAGEUP: SetTop(w, *s, s->top - visible); break;
        case SB_PAGEDOWN: SetTop(w, *s, s->top + visible); break;
        case SB_TOP: SetTop(w, *s, 0); break;
        case SB_BOTTOM: SetTop(w, *s, Count(*s)); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
          int pos = GetScrollInfo(hwnd, SB_VERT, &info) ? info.nTrackPos : HIWORD(wParam);
          SetTop(w, *s, pos);
          break;
        }
        default: break;
      }
      return 0;
    }

    case LB_ADDSTRING: {
      ListItem item = ItemFrom(*w, lParam);
      int at = (w->style & LBS_SORT) ? SortedPosition(w, *s, item) : Count(*s);
      // Sorting may have asked the parent to compare items, and the window may be gone.
      if (!Find(hwnd)) return LB_ERR;
      return Insert(w, *s, at, std::move(item));
    }
    case LB_INSERTSTRING: {
      // -1 appends; an index past the end is an error.
      auto index = static_cast<int>(static_cast<LONG_PTR>(wParam));
      if (index == -1) index = Count(*s);
      if (index < 0 || index > Count(*s)) return LB_ERR;
      // The given index is used even with LBS_SORT, which only LB_ADDSTRING follows.
      return Insert(w, *s, index, ItemFrom(*w, lParam));
    }
    case LB_DELETESTRING:
      if (!Valid(*s, wParam)) return LB_ERR;
      Delete(w, *s, static_cast<int>(wParam));
      return Count(*s);
    case LB_RESETCONTENT: Reset(w, *s); return 0;
    case LB_GETCOUNT: return Count(*s);
    case LB_GETTEXT: {
      if (!Valid(*s, wParam) || !lParam) return LB_ERR;
      const ListItem& item = s->items[wParam];
      if (!HasStrings(*w)) {
        // Without texts the caller receives the data word itself, and its size as the length.
        std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof item.data);
        return sizeof item.data;
      }
      // The message carries no buffer size: the caller must provide the length from LB_GETTEXTLEN
      // plus one for the null.
      std::memcpy(reinterpret_cast<char*>(lParam), item.text.c_str(), item.text.size() + 1);
      return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETTEXTLEN:
      if (!Valid(*s, wParam)) return LB_ERR;
      return HasStrings(*w) ? static_cast<LRESULT>(s->items[wParam].text.size()) : sizeof(ULONG_PTR);
    case LB_SETCURSEL: {
      if (Multi(*w)) return LB_ERR;
      auto index = static_cast<int>(static_cast<LONG_PTR>(wParam));
      // Clears the selection and answers LB_ERR although it worked; the caret and anchor stay.
      if (index == -1) {
        SelectOnly(w, *s, -1);
        return LB_ERR;
      }
      if (index < 0 || index >= Count(*s)) return LB_ERR;
      SelectOnly(w, *s, index);
      SetCaret(w, *s, index);
      s->anchor = index;
      EnsureVisible(w, *s, index);
      return index;
    }
    case LB_GETCURSEL:
      // In the multiple styles the answer is the caret's item, selected or not, and 0 when there
      // is no caret yet.
      if (Multi(*w)) return Count(*s) == 0 ? LB_ERR : std::max(s->caret, 0);
      return CurSel(*s);
    case LB_SETSEL: {
      if (!Multi(*w)) return LB_ERR;
      auto index = static_cast<int>(lParam);
      // An index of -1 applies to all items.
      if (index == -1) {
        for (int i = 0; i < Count(*s); ++i) SetSelected(w, *s, i, wParam != 0);
        return LB_OKAY;
      }
      if (index < 0 || index >= Count(*s)) return LB_ERR;
      SetSelected(w, *s, index, wParam != 0);
      return LB_OKAY;
    }
    case LB_GETSEL:
      if (!Valid(*s, wParam)) return LB_ERR;
      return s->items[wParam].selected ? 1 : 0;
    case LB_GETSELCOUNT: {
      if (!Multi(*w)) return LB_ERR;
      return std::count_if(s->items.begin(), s->items.end(), [](const ListItem& i) { return i.selected; });
    }
    case LB_GETSELITEMS: {
      if (!Multi(*w)) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      // wParam is the room in the caller's array, which the count cannot exceed. With a null array
      // the items are only counted.
      for (int i = 0; i < Count(*s) && n < static_cast<int>(wParam); ++i) {
        if (s->items[static_cast<size_t>(i)].selected) {
          if (out) out[n] = i;
          ++n;
        }
      }
      return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
      if (!Multi(*w) || Count(*s) == 0) return LB_ERR;
      // LB_SELITEMRANGE packs both ends into lParam and selects or clears by wParam. The EX form
      // tells by the order of the ends: 2 and 5 select items 2 to 5, 5 and 2 clear them.
      int first = message == LB_SELITEMRANGE ? LOWORD(lParam) : static_cast<int>(wParam);
      int last = message == LB_SELITEMRANGE ? HIWORD(lParam) : static_cast<int>(lParam);
      bool select = message == LB_SELITEMRANGE ? wParam != 0 : first <= last;
      if (first > last) std::swap(first, last);
      first = std::max(first, 0);
      last = std::min(last, Count(*s) - 1);
      for (int i = first; i <= last; ++i) SetSelected(w, *s, i, select);
      return LB_OKAY;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
      int found = FindItem(*w, *s, static_cast<int>(static_cast<LONG_PTR>(wParam)), lParam,
                           message == LB_FINDSTRINGEXACT);
      return found < 0 ? LB_ERR : found;
    }
    case LB_SELECTSTRING: {
      if (Multi(*w)) return LB_ERR;
      int found = FindItem(*w, *s, static_cast<int>(static_cast<LONG_PTR>(wParam)), lParam, false);
      if (found < 0) return LB_ERR;
      // Sent as a message so that the caret, anchor and scrolling follow as for any LB_SETCURSEL;
      // the answer is the index found.
      return SendMessageA(hwnd, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    }
    case LB_SETITEMDATA:
      if (!Valid(*s, wParam)) return LB_ERR;
      s->items[wParam].data = static_cast<ULONG_PTR>(lParam);
      return TRUE;
    case LB_GETITEMDATA:
      if (!Valid(*s, wParam)) return LB_ERR;
      return static_cast<LRESULT>(s->items[wParam].data);
    case LB_GETTOPINDEX: return s->top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted for an empty list too, though it names no item.
      if (!Valid(*s, wParam) && !(wParam == 0 && Count(*s) == 0)) return LB_ERR;
      SetTop(w, *s, static_cast<int>(wParam));
      return LB_OKAY;
    case LB_GETITEMRECT: {
      if (!Valid(*s, wParam) || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, *s, static_cast<int>(wParam));
      return 1;
    }
    case LB_ITEMFROMPOINT: return ItemFromPoint(hwnd, *s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case LB_SETITEMHEIGHT:
      if (lParam <= 0 || LOWORD(lParam) > 255) return LB_ERR;
      s->itemHeight = LOWORD(lParam);
      // Another height changes how many items fit, so the top is limited again before the repaint.
      s->top = std::clamp(s->top, 0, std::max(0, Count(*s) - Visible(hwnd, *s)));
      InvalidateRect(hwnd, nullptr, TRUE);
      UpdateScrollBar(w, *s);
      return LB_OKAY;
    case LB_GETITEMHEIGHT: return s->itemHeight;
    case LB_SETCARETINDEX: {
      if (!Valid(*s, wParam)) return LB_ERR;
      auto index = static_cast<int>(wParam);
      // With single selection the caret and the selection move together, so this selects the item
      // as well.
      if (!Multi(*w)) return SendMessageA(hwnd, LB_SETCURSEL, wParam, 0) == LB_ERR ? LB_ERR : LB_OKAY;
      SetCaret(w, *s, index);
      // A nonzero lParam moves the caret without scrolling.
      if (!lParam) EnsureVisible(w, *s, index);
      return LB_OKAY;
    }
    case LB_GETCARETINDEX: return s->caret;
    case LB_SETANCHORINDEX:
      if (!Valid(*s, wParam)) return LB_ERR;
      s->anchor = static_cast<int>(wParam);
      return LB_OKAY;
    case LB_GETANCHORINDEX: return s->anchor;
    case LB_SETHORIZONTALEXTENT: s->horizontalExtent = static_cast<int>(wParam); return 0;
    case LB_GETHORIZONTALEXTENT: return s->horizontalExtent;
    case LB_SETCOLUMNWIDTH:
      if (static_cast<int>(wParam) <= 0) return LB_ERR;
      s->columnWidth = static_cast<int>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      UpdateScrollBar(w, *s);
      return LB_OKAY;
    case LB_SETTABSTOPS: return TRUE;
    case LB_INITSTORAGE:
      // Makes room beforehand so that later additions move the items less often; the count does
      // not change.
      s->items.reserve(s->items.size() + wParam);
      return static_cast<LRESULT>(s->items.capacity());
    case LB_SETCOUNT:
    case LB_DIR:
    case LB_ADDFILE: return LB_ERR;
    case LB_GETLOCALE:
    case LB_SETLOCALE: return 0x0405;  // Czech, the system's code page's language
    case LB_GETLISTBOXINFO: return Visible(hwnd, *s);

    case kListBoxSetDropped:
      s->dropped = wParam != 0;
      // A press left over from an earlier showing must not make the first mouse move select an
      // item.
      s->pressing = false;
      if (s->dropped) EnsureVisible(w, *s, CurSel(*s));
      return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void RegisterListBoxActions() {
  ControlActions list;
  // As a user does it: the list takes the focus and the entry is clicked (in a multiple-selection list the entry
  // joins the selection).
  list.select = [](HWND control, const std::string& entry, bool byIndex) {
    WindowPtr w = Find(control);
    if (!w) return false;
    ListBoxState* s = StateOf(w);
    const int index = ScriptEntryIndex(entry, byIndex, Count(*s), [&] {
      // An entry that matches in full is preferred to an earlier one that merely starts with the
      // text.
      const int exact = FindItem(*w, *s, -1, reinterpret_cast<LPARAM>(entry.c_str()), true);
      return exact >= 0 ? exact : FindItem(*w, *s, -1, reinterpret_cast<LPARAM>(entry.c_str()), false);
    });
    if (index < 0) return false;
    SetFocus(control);
    // Taking the focus notifies the program, which may close the window.
    if (!Find(control)) return false;
    std::vector<bool> before = Snapshot(*s);
    if (Multi(*w)) {
      SetSelected(w, *s, index, true);
      s->anchor = index;
    } else {
      SelectOnly(w, *s, index);
    }
    SetCaret(w, *s, index);
    EnsureVisible(w, *s, index);
    // A script's choice is reported as a user's would be: for a real change, and in the multiple
    // styles each time.
    if (Snapshot(*s) != before || Multi(*w)) NotifySelChange(w);
    return true;
  };
  RegisterControlActions("LISTBOX", std::move(list));
}

}  // namespace qor::win::user
