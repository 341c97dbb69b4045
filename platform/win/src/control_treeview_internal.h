// The tree view's state and the functions its sources share (items, expanding and selecting, geometry, input,
// painting). Items are named by their handles wherever a notification may run in between: a handler may delete
// any item, and a handle that no longer names one finds nothing.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "user_internal.h"
#include "win/control_treeview.h"

namespace qor::win::user::treeview {

struct Node {
  HTREEITEM handle = nullptr;
  Node* parent = nullptr;  // null: a top-level item
  std::vector<Node*> children;
  std::string text;
  bool textCallback = false;
  int image = 0;
  int selectedImage = 0;
  UINT state = 0;
  int childrenFlag = 0;  // cChildren: 0, 1 or I_CHILDRENCALLBACK
  LPARAM data = 0;
};

enum class Press { kNone, kLeft, kRight };

struct State : WindowExtension {
  std::unordered_map<HTREEITEM, std::unique_ptr<Node>> nodes;
  std::vector<Node*> roots;
  HTREEITEM selected = nullptr;
  HTREEITEM dropHilite = nullptr;
  HTREEITEM top = nullptr;  // the first item in view; null: the first item
  HIMAGELIST normalImages = nullptr;
  HIMAGELIST stateImages = nullptr;
  bool ownStateImages = false;  // the check boxes' list, made by the control
  HFONT font = nullptr;
  int fontHeight = 13;
  int itemHeight = 0;  // set by TVM_SETITEMHEIGHT; 0: from the font and images
  int indent = 19;
  COLORREF background = 0;
  COLORREF textColor = 0;
  bool hasFocus = false;
  bool redraw = true;
  bool updatingBar = false;  // the scroll bar is being set (which may resize the client area)
  Press press = Press::kNone;
  HTREEITEM pressItem = nullptr;
  POINT pressPoint{};
  bool pressEdits = false;
  HWND edit = nullptr;
  HTREEITEM editItem = nullptr;
};

State* StateOf(const WindowPtr& w);
Node* NodeOf(const State& s, HTREEITEM item);
// The siblings list an item lies in.
std::vector<Node*>& SiblingsOf(State& s, Node* node);
int Depth(const Node* node);
bool IsAncestor(const Node* ancestor, const Node* node);
// Every item whose ancestors are all expanded, in display order.
std::vector<Node*> VisibleNodes(const State& s);

// ---- items (control_treeview_items.cpp) ----
HTREEITEM InsertItem(HWND hwnd, const TVINSERTSTRUCTA& in);
// TVI_ROOT or null deletes every item (the selection goes without notifications); otherwise the item and its
// children, the selection moving first when it lies among them.
bool DeleteItem(HWND hwnd, HTREEITEM item);
bool GetItem(HWND hwnd, TVITEMA* out);
bool SetItem(HWND hwnd, const TVITEMA& in);
std::string ItemText(HWND hwnd, HTREEITEM item);
int ItemImage(HWND hwnd, HTREEITEM item, bool selected);
// Whether the item has children or says it has (asking for I_CHILDRENCALLBACK).
bool HasChildren(HWND hwnd, HTREEITEM item);
HTREEITEM NextItem(HWND hwnd, UINT code, HTREEITEM item);
bool SortChildren(HWND hwnd, HTREEITEM parent, bool recurse, PFNTVCOMPARE compare, LPARAM param);
// The record of a notification's itemOld / itemNew.
TVITEMA Describe(const Node* node, std::string* textStorage);

// ---- expanding and selecting (control_treeview_select.cpp) ----
// `user`: the user's action (always notifies); otherwise TVM_EXPAND's rules.
bool Expand(HWND hwnd, HTREEITEM item, UINT action, bool user);
bool Select(HWND hwnd, HTREEITEM item, UINT cause);
bool SelectMessage(HWND hwnd, UINT code, HTREEITEM item);
// Expands the collapsed ancestors and scrolls the item into view; answers whether it scrolled without expanding.
bool EnsureVisible(HWND hwnd, HTREEITEM item);
void ExpandAll(HWND hwnd, HTREEITEM item);

// ---- geometry (control_treeview_layout.cpp) ----
int ItemHeight(const State& s);
int TopIndex(const State& s, const std::vector<Node*>& visible);
int VisibleCount(HWND hwnd, const State& s);
bool ItemRect(HWND hwnd, HTREEITEM item, bool textOnly, RECT* rect);
HTREEITEM HitTest(HWND hwnd, TVHITTESTINFO* info);
// Scrolls to a top row (kept so that the rows below fill the client area) and sets the vertical scroll bar.
void ScrollTo(HWND hwnd, int topIndex);
// The same for the present top row, after items came, went, opened or closed.
void Relayout(HWND hwnd);
void VScroll(HWND hwnd, WORD code, int position);
void InvalidateItem(HWND hwnd, HTREEITEM item);
void Paint(HWND hwnd);

// ---- input (control_treeview_input.cpp) ----
LRESULT ButtonDown(HWND hwnd, UINT message, POINT pt);
LRESULT MouseMove(HWND hwnd, POINT pt);
LRESULT ButtonUp(HWND hwnd, UINT message, POINT pt);
LRESULT KeyDown(HWND hwnd, WPARAM key, LPARAM lParam);
HWND EditLabel(HWND hwnd, HTREEITEM item);
void EndLabelEdit(HWND hwnd, bool cancel);

}  // namespace qor::win::user::treeview
