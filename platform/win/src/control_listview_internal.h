// The list view's state and the functions its sources share (items and columns, states and selection, geometry,
// input, painting).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "user_internal.h"
#include "win/control_listview.h"

namespace qor::win::user::listview {

struct Text {
  std::string text;
  bool callback = false;  // LPSTR_TEXTCALLBACK: asked for with LVN_GETDISPINFO
};

struct Item {
  std::vector<Text> texts;  // [0] the item's own text, [c] column c's
  int image = 0;
  UINT state = 0;
  LPARAM data = 0;
  int indent = 0;
};
using ItemPtr = std::shared_ptr<Item>;

struct Column {
  int format = LVCFMT_LEFT;
  int subItem = 0;
  int image = 0;
  std::string text;
};

enum class Press { kNone, kLeft, kRight };

struct State : WindowExtension {
  std::vector<ItemPtr> items;
  std::vector<Column> columns;
  HWND header = nullptr;
  HIMAGELIST normalImages = nullptr;
  HIMAGELIST smallImages = nullptr;
  HIMAGELIST stateImages = nullptr;
  bool ownStateImages = false;  // the check boxes' list, made by the control
  DWORD exStyle = 0;
  HFONT font = nullptr;
  int fontHeight = 13;
  int measuredHeight = 0;  // an owner-drawn row's height as the parent answered WM_MEASUREITEM; 0: the default
  int labelWidth = -1;     // the widest item text (icon views); -1: to be measured
  int listColumnWidth = 0; // list view: the width LVM_SETCOLUMNWIDTH gave; 0: from the texts
  COLORREF background = 0;
  COLORREF textColor = 0;
  COLORREF textBackground = 0;
  UINT callbackMask = 0;
  int topIndex = 0;  // report and list views: the first item in view
  int scrollX = 0;   // pixels scrolled to the right
  int scrollY = 0;   // icon views: pixels scrolled down
  int selectionMark = -1;
  bool hasFocus = false;
  bool redraw = true;
  bool updatingBars = false;  // the scroll bars are being set (which may resize the client area)
  // The mouse press under way.
  Press press = Press::kNone;
  ItemPtr pressItem;
  POINT pressPoint{};
  bool pressDeferred = false;  // a plain press on a selected item: the others are deselected at the release
  bool pressEdits = false;     // the press was on the label of the focused selected item (LVS_EDITLABELS)
  // The label edit under way.
  HWND edit = nullptr;
  ItemPtr editItem;
};

State* StateOf(const WindowPtr& w);
inline DWORD ViewOf(const Window& w) { return w.style & LVS_TYPEMASK; }
int Count(const State& s);
// The index of an item (checked at `hint` first); -1 when it is no longer in the list.
int IndexOf(const State& s, const ItemPtr& item, int hint = -1);
ItemPtr ItemAt(const State& s, int index);

// ---- items and columns (control_listview_items.cpp) ----
// A text of an item, asking the parent for a callback text. `column` 0 is the item's own text.
std::string ItemText(HWND hwnd, int index, int column);
int ItemImage(HWND hwnd, int index);
LRESULT InsertItem(HWND hwnd, const WindowPtr& w, const LVITEMA& in);
bool DeleteItem(HWND hwnd, int index);
bool DeleteAllItems(HWND hwnd);
bool GetItem(HWND hwnd, LVITEMA* out);
bool SetItem(HWND hwnd, const LVITEMA& in);
int GetItemText(HWND hwnd, int index, LVITEMA* io);
bool SetItemText(HWND hwnd, int index, const LVITEMA& in);
// The same for the window the procedure has already found.
bool SetItemText(HWND hwnd, const WindowPtr& w, int index, const LVITEMA& in);
LRESULT InsertColumn(HWND hwnd, int index, const LVCOLUMNA& in);
bool DeleteColumn(HWND hwnd, int index);
bool GetColumn(HWND hwnd, int index, LVCOLUMNA* out);
bool SetColumn(HWND hwnd, int index, const LVCOLUMNA& in);
bool SetColumnWidth(HWND hwnd, int index, int width);
int GetColumnWidth(HWND hwnd, int index);
int FindItem(HWND hwnd, int start, const LVFINDINFOA& find);
bool SortItems(HWND hwnd, PFNLVCOMPARE compare, LPARAM param);
int ColumnCount(const State& s);

// ---- states and selection (control_listview_state.cpp) ----
// Changes the state bits of `mask` to those of `state` with LVN_ITEMCHANGING / LVN_ITEMCHANGED; false when refused
// or when the item went away.
bool SetItemState(HWND hwnd, int index, UINT state, UINT mask);
// LVM_SETITEMSTATE: index -1 changes every item.
bool SetItemStateMessage(HWND hwnd, int index, UINT state, UINT mask);
// Deselects every selected item except `keep` (null: all).
void DeselectAllBut(HWND hwnd, const ItemPtr& keep);
// The focus and selection to one item, the others deselected (the keyboard's and a plain click's move).
void SelectOnly(HWND hwnd, int index);
// Shift's range: the items from the selection mark to `index` selected, the others deselected, `index` focused.
void SelectRange(HWND hwnd, int index);
void ToggleCheck(HWND hwnd, int index);
int FocusedIndex(const State& s);
int NextItem(HWND hwnd, int start, UINT flags);
int SelectedCount(const State& s);
void SetExtendedStyle(HWND hwnd, DWORD mask, DWORD style);
// Check boxes' state image list and the items' state images 1 when check boxes are on.
void EnsureCheckBoxes(State& s);
void DropCheckBoxes(State& s);

// ---- geometry (control_listview_layout.cpp) ----
struct Span {
  int left;
  int right;
};
int RowHeight(const State& s);
int HeaderHeight(HWND hwnd, const State& s);
// The columns' spans in client coordinates (scrolled), by column index.
std::vector<Span> ColumnSpans(HWND hwnd, const State& s);
int TotalColumnWidth(const std::vector<Span>& spans);
bool ItemRect(HWND hwnd, int index, int code, RECT* rect);
bool SubItemRect(HWND hwnd, int index, int column, int code, RECT* rect);
int HitTest(HWND hwnd, LVHITTESTINFO* info, bool subItems);
// Whether a hit counts as on the item for selection (report view without full-row selection: column 0's parts).
bool HitSelects(HWND hwnd, const LVHITTESTINFO& hit);
int CountPerPage(HWND hwnd, const State& s);
// The number of items per row (icon views), per column (list view), else 1.
int ItemsPerLine(HWND hwnd, const State& s);
bool EnsureVisible(HWND hwnd, int index, bool partialOk);
bool Scroll(HWND hwnd, int dx, int dy);
void VScroll(HWND hwnd, WORD code, int position);
void HScroll(HWND hwnd, WORD code, int position);
// Places the header over the report view's rows (hidden in the other views and with LVS_NOCOLUMNHEADER).
void LayoutHeader(HWND hwnd);
// Keeps the scroll positions within the content and sets the window's scroll bars to match.
void ClampScroll(HWND hwnd);
int TopIndex(HWND hwnd, const State& s);
bool ViewRect(HWND hwnd, RECT* rect);
void InvalidateItem(HWND hwnd, int index);
void InvalidateItem(HWND hwnd, const WindowPtr& w, int index);
int LabelWidth(HWND hwnd, State& s);
// An owner-drawn report view asks its parent for the row height.
void MeasureOwnerDrawnRows(HWND hwnd);

// ---- input (control_listview_input.cpp) ----
LRESULT ButtonDown(HWND hwnd, UINT message, WPARAM keys, POINT pt);
LRESULT MouseMove(HWND hwnd, WPARAM keys, POINT pt);
LRESULT ButtonUp(HWND hwnd, UINT message, POINT pt);
LRESULT KeyDown(HWND hwnd, WPARAM key, LPARAM lParam);
HWND EditLabel(HWND hwnd, int index);
void EndLabelEdit(HWND hwnd, bool cancel);
LRESULT HeaderNotify(HWND hwnd, WPARAM wParam, NMHDR* header);

// ---- painting (control_listview_paint.cpp) ----
void Paint(HWND hwnd);
void EraseBackground(HWND hwnd, HDC dc);
HIMAGELIST CreateDragImage(HWND hwnd, int index, POINT* position);

}  // namespace qor::win::user::listview
