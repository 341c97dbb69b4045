// The combo box control: a selection field (an edit, or the selected item's text) over a list box.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "control_colors.h"
#include "type_ahead.h"
#include "user_controls.h"
#include "win/codepage.h"
#include "win/control_combobox.h"
#include "win/control_edit.h"
#include "win/control_listbox.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/gdi_window.h"
#include "win/input.h"
#include "win/metrics.h"
#include "win/rect.h"
#include "win/timer.h"
#include "win/ui_script.h"
#include "ui_script_internal.h"

namespace qor::win::user {
namespace {

// Joins a list box and, except in the drop-down list style, an edit into one control that reports
// to its parent with CBN_* codes. The list holds the items and the selection; ComboState holds
// what the list cannot know, such as whether it is dropped and which selection the parent was last
// told of. Keys go through SelectByKey, mouse choices in a dropped list through Choose, and child
// notifications through Command. Notifications run parent code that may destroy or close the combo
// box, so the window and the dropped flag are tested again after them.
constexpr int kDefaultItemHeight = 13;
constexpr int kFieldMargin = 6;  // the field is as high as an item and this

struct ComboState : WindowExtension {
  // Null for a drop-down list. Much of the code tests this, rather than the style, to decide
  // whether the shown text lives in the edit or in the window's own text.
  HWND edit = nullptr;
  HWND list = nullptr;
  bool dropped = false;
  int fieldItemHeight = kDefaultItemHeight;
  int listHeight = 0;     // the dropped list's height, from the creation height
  int droppedWidth = 0;   // 0: as wide as the combo box
  int committed = -1;     // the selection the parent was last told of while the list is dropped
  bool settingEdit = false;  // the combo box writes the edit's text: no CBN_EDIT* and no list update
  bool focused = false;      // CBN_SETFOCUS was sent and CBN_KILLFOCUS not yet
  bool extendedUi = false;
  HFONT font = nullptr;
  TypeAhead typeAhead;  // of a drop-down list
};

// Created on first use. The cast is unchecked, so the window must be a combo box; ComboEditProc
// checks its parent's class for that reason.
ComboState* StateOf(const WindowPtr& w) {
  if (!w->control) w->control = std::make_unique<ComboState>();
  return static_cast<ComboState*>(w->control.get());
}

// The three kinds are numbers in the low two bits, not separate flags: simple is 1, drop-down 2
// and drop-down list 3. They must be compared whole, as testing one bit would confuse 3 with 1 or
// 2.
DWORD TypeOf(const Window& w) { return w.style & 0x3; }
bool IsDropList(const Window& w) { return TypeOf(w) == CBS_DROPDOWNLIST; }
bool IsSimple(const Window& w) { return TypeOf(w) == CBS_SIMPLE; }
bool OwnerDrawn(const Window& w) { return (w.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
// An owner-drawn combo box without CBS_HASSTRINGS has item data but no texts to show, search or
// return.
bool HasStrings(const Window& w) { return !OwnerDrawn(w) || (w.style & CBS_HASSTRINGS); }
// With the default item height of 13 the field is 13 + 6 = 19 pixels high.
int FieldHeight(const ComboState& s) { return s.fieldItemHeight + kFieldMargin; }

int Width(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r.right - r.left;
}

int ButtonWidth(const Window& w) { return IsSimple(w) ? 0 : GetSystemMetrics(SM_CXVSCROLL); }

// Without a list the answer is CB_ERR, which is -1 like LB_ERR. Callers can therefore treat a
// missing list, a missing item and no selection alike as a negative result.
LRESULT ToList(const ComboState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  return s.list ? SendMessageA(s.list, message, wParam, lParam) : CB_ERR;
}

int CurSel(const ComboState& s) { return static_cast<int>(ToList(s, LB_GETCURSEL, 0, 0)); }
int Count(const ComboState& s) { return static_cast<int>(ToList(s, LB_GETCOUNT, 0, 0)); }

// Asks for the length first, reads into a buffer with one more byte for the terminator, then cuts
// that byte off. No selection, a failed length query or a combo box without strings gives an empty
// text.
std::string ItemText(const Window& w, const ComboState& s, int index) {
  if (index < 0 || !HasStrings(w)) return {};
  LRESULT length = ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  ToList(s, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

void Notify(HWND hwnd, WORD code) {
  if (IsWindow(hwnd)) NotifyParent(hwnd, code);
}

// The selection shows in the field: the edit gets the item's text, all of it selected.
void ShowSelection(const WindowPtr& w, ComboState& s) {
  std::string text = ItemText(*w, s, CurSel(s));
  if (s.edit) {
    // Setting the text makes the edit send EN_UPDATE and EN_CHANGE. Without the flag, Command
    // would take them for typing and clear the very list selection that is being shown.
    s.settingEdit = true;
    SetWindowTextA(s.edit, text.c_str());
    SendMessageA(s.edit, EM_SETSEL, 0, -1);
    s.settingEdit = false;
  } else {
    // PaintField draws this copy, so it has to be renewed whenever the selection changes.
    w->text = text;
    InvalidateRect(w->handle, nullptr, FALSE);
  }
}

// Fits the list to its items, but no higher than listHeight and no lower than one item. With items
// 13 high and a listHeight of 100, 5 items give 5 * 13 + 2 = 67, 20 items give 100, and a
// listHeight of 0 still gives 15.
int ListHeightFor(const ComboState& s) {
  int itemHeight = std::max(1, static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0, 0)));
  int needed = std::max(1, Count(s)) * itemHeight + 2;
  return std::max(std::min(s.listHeight, needed), itemHeight + 2);
}

// The dropped list is never narrower than the combo box, even if the box has grown since the width
// was set.
int DroppedWidth(HWND hwnd, const ComboState& s) { return std::max(s.droppedWidth, Width(hwnd)); }

void DropDown(const WindowPtr& w, ComboState& s) {
  HWND hwnd = w->handle;
  if (s.dropped || IsSimple(*w) || !s.list) return;
  // Sent before the selection and the height are read, so a parent can fill the list in its
  // handler and have it sized for the new items.
  Notify(hwnd, CBN_DROPDOWN);
  if (!Find(hwnd) || s.dropped) return;
  s.dropped = true;
  // The starting point for this drop: Choose compares with it to decide on CBN_SELCHANGE, and
  // Cancel goes back to it.
  s.committed = CurSel(s);
  SetWindowPos(s.list, HWND_TOP, 0, FieldHeight(s), DroppedWidth(hwnd, s), ListHeightFor(s),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SendMessageA(s.list, kListBoxSetDropped, TRUE, 0);
  // With the capture the list also gets mouse input from outside its own area, which a click that
  // dismisses it needs.
  SetCapture(s.list);
}

// Closes the dropped list; with a verdict, CBN_SELENDOK or CBN_SELENDCANCEL goes first. CBN_CLOSEUP ends it.
void CloseUp(const WindowPtr& w, ComboState& s, bool ok, bool verdict) {
  HWND hwnd = w->handle;
  if (!s.dropped) return;
  if (verdict) {
    Notify(hwnd, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!Find(hwnd) || !s.dropped) return;  // the parent closed it meanwhile
  }
  // Cleared before the capture is released and the list hidden, so a message that comes back
  // during these steps finds the list closed and a second CloseUp returns at once.
  s.dropped = false;
  SendMessageA(s.list, kListBoxSetDropped, FALSE, 0);
  if (GetCapture() == s.list) ReleaseCapture();
  ShowWindow(s.list, SW_HIDE);
  Notify(hwnd, CBN_CLOSEUP);
}

// A selection the user made with the keyboard: in a closed list CBN_SELENDOK and CBN_SELCHANGE, in a dropped one
// CBN_SELCHANGE.
void SelectByKey(const WindowPtr& w, ComboState& s, int target) {
  HWND hwnd = w->handle;
  int count = Count(s);
  if (count <= 0) return;
  // Callers may pass a target beyond either end. With 5 items, a page of 4 down from item 3 asks
  // for 7 and gets 4; Up on item 0 asks for -1, gets 0 and stops at the next test without a
  // notification.
  target = std::clamp(target, 0, count - 1);
  if (target == CurSel(s)) return;
  ToList(s, LB_SETCURSEL, static_cast<WPARAM>(target), 0);
  // A selection field shows the item at once; an edit gets its text once the parent's CBN_SELCHANGE returns, so
  // the parent still reads the old text there.
  if (!s.edit) ShowSelection(w, s);
  // In a dropped list the parent hears of each key selection as it is made, so it becomes the
  // committed one and a later Cancel does not undo it.
  if (s.dropped) {
    s.committed = target;
  } else {
    Notify(hwnd, CBN_SELENDOK);
    if (!Find(hwnd)) return;
  }
  Notify(hwnd, CBN_SELCHANGE);
  // The parent may have chosen another selection (or text) meanwhile: its choice stands.
  if (s.edit && Find(hwnd) && CurSel(s) == target) ShowSelection(w, s);
}

// An item chosen in the dropped list (the mouse, or the script's "select"): CBN_SELCHANGE when the selection
// changed, then CBN_SELENDOK and CBN_CLOSEUP.
void Choose(const WindowPtr& w, ComboState& s, int index) {
  HWND hwnd = w->handle;
  ToList(s, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  ShowSelection(w, s);
  // Compared with the committed selection and not the list's current one, which may already have
  // followed the mouse to this item without the parent hearing of it.
  if (index != s.committed) {
    s.committed = index;
    Notify(hwnd, CBN_SELCHANGE);
    if (!Find(hwnd)) return;
  }
  CloseUp(w, s, true, true);
}

void Cancel(const WindowPtr& w, ComboState& s) {
  // What the mouse highlighted without choosing goes back.
  if (CurSel(s) != s.committed) ToList(s, LB_SETCURSEL, static_cast<WPARAM>(s.committed), 0);
  CloseUp(w, s, false, true);
}

// One item less than fit in the list, so one stays in view as a page turns. A list 67 high with
// items of 13 holds 5, which makes a page of 4; the result is at least 1.
int PageOf(const ComboState& s) {
  int itemHeight = std::max(1, static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0, 0)));
  return std::max(1, ListHeightFor(s) / itemHeight - 1);
}

// Works out a target index and leaves the range check to SelectByKey. Without a selection cur is
// -1: Up, Left and Page Up then pick the first item explicitly, while Down and Right reach it as
// -1 + 1.
LRESULT KeyDown(const WindowPtr& w, ComboState& s, WPARAM vk, LPARAM lParam) {
  HWND hwnd = w->handle;
  int cur = CurSel(s);
  switch (vk) {
    case VK_F4:
      if (s.dropped) {
        CloseUp(w, s, true, true);
      } else {
        DropDown(w, s);
      }
      return 0;
    case VK_UP:
    case VK_LEFT: SelectByKey(w, s, cur < 0 ? 0 : cur - 1); return 0;
    case VK_DOWN:
    case VK_RIGHT:
      // In the extended interface Down opens a closed list instead of moving the selection. Right
      // still moves it.
      if (s.extendedUi && !s.dropped && vk == VK_DOWN && !IsSimple(*w)) {
        DropDown(w, s);
        return 0;
      }
      SelectByKey(w, s, cur + 1);
      return 0;
    case VK_PRIOR: SelectByKey(w, s, cur < 0 ? 0 : cur - PageOf(s)); return 0;
    case VK_NEXT: SelectByKey(w, s, cur < 0 ? PageOf(s) : cur + PageOf(s)); return 0;
    case VK_HOME: SelectByKey(w, s, 0); return 0;
    case VK_END: SelectByKey(w, s, Count(s) - 1); return 0;
    case VK_RETURN:
      // Enter keeps the current selection; without a dropped list it does nothing here.
      if (s.dropped) CloseUp(w, s, true, true);
      return 0;
    case VK_ESCAPE:
      // Sends CBN_SELENDCANCEL but leaves the list's selection as it is; putting back the
      // committed one is done by Cancel.
      if (s.dropped) CloseUp(w, s, false, true);
      return 0;
    default: return DefWindowProcA(hwnd, WM_KEYDOWN, vk, lParam);
  }
}

bool IsDropKey(UINT message, WPARAM vk) { return message == WM_SYSKEYDOWN && (vk == VK_DOWN || vk == VK_UP); }

// As Windows does: a combo box with a list to drop says CBN_SELENDCANCEL (closing the list if it is dropped), the
// edit's selection becomes empty at the start (0, 0), then CBN_KILLFOCUS.
void LoseFocus(const WindowPtr& w, ComboState& s) {
  if (s.dropped) {
    Cancel(w, s);
  } else if (s.focused && !IsSimple(*w)) {
    Notify(w->handle, CBN_SELENDCANCEL);
  }
  // The cancel notification may have destroyed the combo box, or a nested focus change may already
  // have finished this work. Clearing the flag before the next messages keeps CBN_KILLFOCUS from
  // going out twice.
  if (!Find(w->handle) || !s.focused) return;
  s.focused = false;
  if (s.edit) SendMessageA(s.edit, EM_SETSEL, 0, 0);
  if (!Find(w->handle)) return;
  Notify(w->handle, CBN_KILLFOCUS);
}

// Focus moving between the combo box, its edit and its list counts as staying inside, so the
// parent gets no focus notifications for it.
bool InsideCombo(HWND combo, HWND other) { return other && (other == combo || IsChild(combo, other)); }

// The edit of a combo box: the list keys go to the combo box; Enter and Escape too while the list is dropped.
LRESULT ComboEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = GetParent(hwnd);
  WindowPtr c = Find(combo);
  // The state is taken only from a parent whose class is the combo box's; any other parent's
  // control data would be of another type. The edit then behaves as a plain one.
  ComboState* s = c && c->cls->proc == ComboBoxWndProc ? StateOf(c) : nullptr;
  if (s) {
    switch (message) {
      case WM_KEYDOWN:
        if (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_F4 ||
            (s->dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE))) {
          SendMessageA(combo, WM_KEYDOWN, wParam, lParam);
          return 0;
        }
        break;
      case WM_SYSKEYDOWN:
        if (IsDropKey(message, wParam)) {
          SendMessageA(combo, WM_SYSKEYDOWN, wParam, lParam);
          return 0;
        }
        break;
      case WM_GETDLGCODE: {
        LRESULT code = EditWndProc(hwnd, message, wParam, lParam);
        // While the list is dropped, Enter and Escape must reach the edit, which passes them to
        // the combo box. Otherwise a dialog would use them for its default and cancel buttons.
        if (s->dropped) code |= DLGC_WANTALLKEYS;
        return code;
      }
      default: break;
    }
  }
  return EditWndProc(hwnd, message, wParam, lParam);
}

// Places the children within the current client area. In a client area 100 wide with a 17 pixel
// button the edit gets 83. A drop-down style's list is left alone, because DropDown places it each
// time it opens.
void Layout(const WindowPtr& w, ComboState& s) {
  RECT client{};
  GetClientRect(w->handle, &client);
  int field = FieldHeight(s);
  if (s.edit) {
    SetWindowPos(s.edit, nullptr, 0, 0, std::max(0, client.right - ButtonWidth(*w)), field,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (s.list && IsSimple(*w)) {
    SetWindowPos(s.list, nullptr, 0, field, client.right, std::max(0, client.bottom - field),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Returning -1 from here makes the window's creation fail. Each step that sends messages to the
// parent or creates a child is followed by a check that the combo box still exists.
LRESULT Create(const WindowPtr& w, ComboState& s, const CREATESTRUCTA& cs) {
  HWND hwnd = w->handle;
  if (OwnerDrawn(*w) && w->parent) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = static_cast<UINT>(w->id);
    // An item of -1 asks for the height of the selection field and not of a list item. The height
    // is filled in beforehand, so an owner that does not answer leaves the default, and an answer
    // of 0 is ignored.
    mis.itemID = static_cast<UINT>(-1);
    mis.itemWidth = static_cast<UINT>(std::max(0, cs.cx));
    mis.itemHeight = kDefaultItemHeight;
    SendMessageA(w->parent, WM_MEASUREITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&mis));
    if (!Find(hwnd)) return -1;
    if (mis.itemHeight > 0) s.fieldItemHeight = static_cast<int>(mis.itemHeight);
  }
  int field = FieldHeight(s);
  // The creation height covers the field and the list: 120 with a field of 19 leaves 101 for the
  // list. A height below the field's gives 0, and ListHeightFor then still allows one item.
  s.listHeight = std::max(cs.cy - field, 0);

  // The list has WS_CHILD, WS_CLIPSIBLINGS, LBS_COMBOBOX, LBS_NOTIFY and LBS_HASSTRINGS whatever the combo box's
  // styles, as Windows gives it (whether an owner-drawn list keeps texts is the combo box's CBS_HASSTRINGS to say);
  // a scroll bar, sorting, owner drawing and disabled scroll bars follow the combo box's. The list of a simple combo
  // box is always shown, with a sunken edge in place of a border. Its height is the combo box's to set: the list
  // keeps the height it is given.
  DWORD listStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER | LBS_COMBOBOX | LBS_NOTIFY | LBS_HASSTRINGS |
                    LBS_NOINTEGRALHEIGHT | (w->style & WS_VSCROLL);
  DWORD listExStyle = 0;
  if (w->style & CBS_SORT) listStyle |= LBS_SORT;
  if (w->style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
  if (w->style & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWFIXED;  // one item height here
  if (w->style & CBS_DISABLENOSCROLL) listStyle |= LBS_DISABLENOSCROLL;
  if (IsSimple(*w)) {
    listStyle = (listStyle | WS_VISIBLE) & ~WS_BORDER;
    listExStyle |= WS_EX_CLIENTEDGE;
  }
  s.list = CreateWindowExA(listExStyle, "LISTBOX", nullptr, listStyle, 0, field, std::max(cs.cx, 0),
                           std::max(s.listHeight, kDefaultItemHeight + 2), hwnd,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboBoxListId)), cs.hInstance, nullptr);
  if (!s.list || !Find(hwnd)) return -1;

  if (!IsDropList(*w)) {
    // The edit takes over the disabled state at creation; later changes reach it through
    // WM_ENABLE.
    DWORD editStyle = WS_CHILD | WS_VISIBLE | ((w->style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0u) |
                      ((w->style & WS_DISABLED) ? WS_DISABLED : 0u);
    s.edit = CreateWindowExA(0, "EDIT", nullptr, editStyle, 0, 0, std::max(cs.cx - ButtonWidth(*w), 0), field,
                             hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboBoxEditId)), cs.hInstance,
                             nullptr);
    if (!s.edit || !Find(hwnd)) return -1;
    // Replaced after creation, so the edit's creation messages have gone to its own procedure.
    // ComboEditProc passes on what it does not handle by calling EditWndProc directly.
    SetWindowLongPtrA(s.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc));
  }
  // A drop-down combo box is as high as its field; the rest of the height is the dropped list's.
  if (!IsSimple(*w)) {
    // Passes through WM_WINDOWPOSCHANGING with exactly the field's height. That handler takes over
    // only a greater height, so the listHeight worked out above survives.
    SetWindowPos(hwnd, nullptr, 0, 0, std::max(cs.cx, 0), field, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return 0;
}

// The list's owner-drawn traffic goes to the combo box's parent as the combo box's.
LRESULT ForwardItemMessage(const WindowPtr& w, UINT message, LPARAM lParam) {
  if (!w->parent) return 0;
  auto id = static_cast<UINT>(w->id);
  switch (message) {
    case WM_MEASUREITEM: {
      // The list's own structure is changed in place and sent on, so what the parent writes into
      // it, such as an item height, gets back to the list. The parent's return value goes back
      // too, which WM_COMPAREITEM depends on.
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      mis->CtlType = ODT_COMBOBOX;
      mis->CtlID = id;
      break;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      dis->CtlType = ODT_COMBOBOX;
      dis->CtlID = id;
      dis->hwndItem = w->handle;
      break;
    }
    case WM_DELETEITEM: {
      auto* dis = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
      dis->CtlType = ODT_COMBOBOX;
      dis->CtlID = id;
      dis->hwndItem = w->handle;
      break;
    }
    case WM_COMPAREITEM: {
      auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
      cis->CtlType = ODT_COMBOBOX;
      cis->CtlID = id;
      cis->hwndItem = w->handle;
      break;
    }
    default: break;
  }
  return SendMessageA(w->parent, message, id, lParam);
}

// The selection field of a drop-down list: with the parent's WM_CTLCOLOREDIT colours (WM_CTLCOLORSTATIC when
// disabled), or drawn by the owner.
void PaintField(const WindowPtr& w, ComboState& s, HDC dc) {
  // In the other styles the edit covers the field and paints itself.
  if (!IsDropList(*w)) return;
  if (!OwnerDrawn(*w)) {
    HWND hwnd = w->handle;
    HBRUSH brush = ControlColors(hwnd, (w->style & WS_DISABLED) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, dc);
    // The parent was just asked for its colours and may have destroyed the combo box in its
    // answer.
    if (!Find(hwnd)) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT field{0, 0, std::max<LONG>(0, client.right - ButtonWidth(*w)), FieldHeight(s)};
    if (brush) FillRect(dc, &field, brush);
    if (s.font) SelectObject(dc, s.font);
    if (!w->text.empty()) DrawTextA(dc, w->text.c_str(), -1, &field, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    return;
  }
  if (!w->parent) return;
  int cur = CurSel(s);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_COMBOBOX;
  dis.CtlID = static_cast<UINT>(w->id);
  // Without a selection the item is -1 as an unsigned number and the item data is 0, so the owner
  // has to be ready to draw an empty field.
  dis.itemID = static_cast<UINT>(cur);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = ODS_COMBOBOXEDIT | (s.focused ? ODS_FOCUS | ODS_SELECTED : 0u) |
                  ((w->style & WS_DISABLED) ? ODS_DISABLED : 0u);
  dis.hwndItem = w->handle;
  dis.hDC = dc;
  RECT client{};
  GetClientRect(w->handle, &client);
  dis.rcItem = {0, 0, std::max<LONG>(0, client.right - ButtonWidth(*w)), FieldHeight(s)};
  dis.itemData = cur >= 0 ? static_cast<ULONG_PTR>(ToList(s, LB_GETITEMDATA, static_cast<WPARAM>(cur), 0)) : 0;
  SendMessageA(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&dis));
}

LRESULT Command(const WindowPtr& w, ComboState& s, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = w->handle;
  auto from = reinterpret_cast<HWND>(lParam);
  WORD code = HIWORD(wParam);
  // The second test keeps a message with a null sender from matching an edit that does not exist.
  if (from == s.edit && s.edit) {
    switch (code) {
      case EN_SETFOCUS:
        // The flag stays set while the focus is anywhere in the combo box, so an edit that gets it
        // back from the list neither selects its text anew nor repeats CBN_SETFOCUS.
        if (!s.focused) {
          s.focused = true;
          SendMessageA(s.edit, EM_SETSEL, 0, -1);
          Notify(hwnd, CBN_SETFOCUS);
        }
        return 0;
      case EN_KILLFOCUS:
        // The edit reports the loss without saying where the focus went, so GetFocus is asked.
        // Only a move out of the combo box ends its focus.
        if (!InsideCombo(hwnd, GetFocus())) LoseFocus(w, s);
        return 0;
      case EN_UPDATE:
        if (!s.settingEdit) Notify(hwnd, CBN_EDITUPDATE);
        return 0;
      case EN_CHANGE: {
        if (s.settingEdit) return 0;
        // Typing leaves no item selected; in a dropped list the first item the text begins is highlighted.
        char text[1024] = {};
        GetWindowTextA(s.edit, text, sizeof text);
        LRESULT found = text[0] ? ToList(s, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text))
                                : LB_ERR;
        // With "Apple" and "Banana" in a dropped list, typing "ba" selects item 1; in a closed
        // list the selection becomes -1. In both cases a match is scrolled to the top, ready for
        // the next drop.
        ToList(s, LB_SETCURSEL, s.dropped && found >= 0 ? static_cast<WPARAM>(found) : static_cast<WPARAM>(-1), 0);
        if (found >= 0) ToList(s, LB_SETTOPINDEX, static_cast<WPARAM>(found), 0);
        Notify(hwnd, CBN_EDITCHANGE);
        return 0;
      }
      default: return 0;
    }
  }
  // While the list is dropped its notifications are ignored, since the mouse may only be passing
  // over items. A choice there arrives as kComboListChosen instead.
  if (from == s.list && s.list && !s.dropped) {
    if (code == LBN_SELCHANGE) {
      // The same order as in SelectByKey: a field shows the item before the notifications, an edit
      // after CBN_SELCHANGE, and only if the parent left the selection alone.
      if (!s.edit) ShowSelection(w, s);
      Notify(hwnd, CBN_SELENDOK);
      if (!Find(hwnd)) return 0;
      int chosen = CurSel(s);
      Notify(hwnd, CBN_SELCHANGE);
      if (s.edit && Find(hwnd) && CurSel(s) == chosen) ShowSelection(w, s);
    } else if (code == LBN_DBLCLK && IsSimple(*w)) {
      Notify(hwnd, CBN_DBLCLK);
    }
  }
  return 0;
}

int FindIndex(const ComboState& s, const std::string& entry, bool byIndex) {
  // The lookup tries the whole text before the beginning, so with "Item 10" listed ahead of "Item
  // 1" the entry "Item 1" still finds its own item. No match gives -1.
  return ScriptEntryIndex(entry, byIndex, Count(s), [&] {
    auto text = reinterpret_cast<LPARAM>(entry.c_str());
    LRESULT found = ToList(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text);
    if (found < 0) found = ToList(s, LB_FINDSTRING, static_cast<WPARAM>(-1), text);
    return found < 0 ? -1 : static_cast<int>(found);
  });
}

// The script's "select": as a user picks an entry with the mouse.
bool SelectAsUser(HWND control, const std::string& entry, bool byIndex) {
  WindowPtr w = Find(control);
  if (!w) return false;
  ComboState* s = StateOf(w);
  int index = FindIndex(*s, entry, byIndex);
  if (index < 0) return false;
  SetFocus(control);
  if (!Find(control)) return false;
  if (IsSimple(*w)) {
    // Picking the item already selected changes nothing, so it succeeds without notifications.
    if (index == CurSel(*s)) return true;
    ToList(*s, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the notification a real click would cause is handed
    // to Command here.
    Command(w, *s, MAKEWPARAM(kComboBoxListId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(s->list));
    return true;
  }
  DropDown(w, *s);
  // The parent can destroy the combo box or close the list while it handles the drop, and then
  // there is nothing to choose from.
  if (!Find(control) || !s->dropped) return false;
  Choose(w, *s, index);
  return true;
}

}  // namespace

LRESULT ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  ComboState* s = StateOf(w);
  switch (message) {
    case WM_CREATE: return Create(w, *s, *reinterpret_cast<CREATESTRUCTA*>(lParam));
    case WM_WINDOWPOSCHANGING: {
      // A drop-down combo box keeps the field's height; a taller height is the dropped list's.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      // Before the list exists the requested height passes unchanged, which creation needs.
      // Afterwards a request for 150 with a field of 19 stores 131 as the list height and leaves
      // the window 19 high; a request of 19 or less keeps the stored height.
      if (pos && !(pos->flags & SWP_NOSIZE) && !IsSimple(*w) && s->list) {
        if (pos->cy > FieldHeight(*s)) s->listHeight = pos->cy - FieldHeight(*s);
        pos->cy = FieldHeight(*s);
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    case WM_SIZE: Layout(w, *s); return 0;
    // The scroll-bar styles are the list's: the whole window is the field (and the simple style's list).
    case WM_NCCALCSIZE: return FrameOnlyClientSize(*w, wParam, lParam);
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      // A dialog asks with the message at hand. Enter and Escape are claimed only while the list
      // is dropped, so that they close the list and not the dialog.
      if (auto* msg = reinterpret_cast<const MSG*>(lParam);
          s->dropped && msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (s->edit) SendMessageA(s->edit, WM_SETFONT, wParam, lParam);
      if (s->list) SendMessageA(s->list, WM_SETFONT, wParam, lParam);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_ENABLE:
      if (s->edit) EnableWindow(s->edit, wParam != 0);
      if (s->list) EnableWindow(s->list, wParam != 0);
      // A disabled combo box could no longer be closed by the user, so an open list is closed as
      // cancelled.
      if (!wParam && s->dropped) CloseUp(w, *s, false, true);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      BeginPaint(hwnd, &ps);
      PaintField(w, *s, ps.hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFOCUS:
      // The focus belongs to the edit when there is one. CBN_SETFOCUS then follows from the edit's
      // EN_SETFOCUS in Command, so it must not be sent here as well.
      if (s->edit) {
        SetFocus(s->edit);
        return 0;
      }
      if (!s->focused) {
        s->focused = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        Notify(hwnd, CBN_SETFOCUS);
      }
      return 0;
    case WM_KILLFOCUS:
      // wParam is the window that gets the focus.
      if (!InsideCombo(hwnd, reinterpret_cast<HWND>(wParam))) {
        InvalidateRect(hwnd, nullptr, FALSE);
        LoseFocus(w, *s);
      }
      return 0;
    case WM_KEYDOWN: return KeyDown(w, *s, wParam, lParam);
    case WM_SYSKEYDOWN:
      if (IsDropKey(message, wParam)) {
        if (s->dropped) {
          CloseUp(w, *s, true, true);
        } else {
          DropDown(w, *s);
        }
        return 0;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CHAR: {
      if (s->edit) return SendMessageA(s->edit, WM_CHAR, wParam, lParam);
      // Type-ahead is for a drop-down list with texts. Codes below 0x20 are control characters
      // such as Enter and Escape, which WM_KEYDOWN deals with.
      if (!IsDropList(*w) || wParam < 0x20 || !HasStrings(*w)) return 0;
      const TypeAhead::Search search =
          s->typeAhead.Type(static_cast<char>(wParam), (w->style & CBS_SORT) != 0, CurSel(*s), VirtualClockNow());
      // The type-ahead state supplies both the text to look for and the item after which the
      // search starts. A match goes through SelectByKey, so the parent is notified as for an arrow
      // key.
      LRESULT found = ToList(*s, LB_FINDSTRING, static_cast<WPARAM>(search.after),
                             reinterpret_cast<LPARAM>(search.prefix.c_str()));
      if (found >= 0) SelectByKey(w, *s, static_cast<int>(found));
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT client{};
      GetClientRect(hwnd, &client);
      // With a client area 100 wide and a 17 pixel button, x from 83 on is the button.
      bool onButton = p.x >= client.right - ButtonWidth(*w);
      if (!InsideCombo(hwnd, GetFocus())) SetFocus(s->edit ? s->edit : hwnd);
      if (!Find(hwnd)) return 0;
      // A drop-down list opens and closes from anywhere in its field, a drop-down with an edit
      // only from the button. The simple style has nothing to drop.
      if (IsDropList(*w) || (TypeOf(*w) == CBS_DROPDOWN && onButton)) {
        if (s->dropped) {
          CloseUp(w, *s, true, true);
        } else {
          DropDown(w, *s);
        }
      }
      return 0;
    }
    case WM_COMMAND: return Command(w, *s, wParam, lParam);
    // The colours of the edit and of the list are the parent's to give, as for the combo box itself.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
      if (w->parent) return SendMessageA(w->parent, message, wParam, lParam);
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM: return ForwardItemMessage(w, message, lParam);
    case WM_SETTEXT: {
      LPCSTR text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      if (s->edit) {
        // Text set by the program must not look like typing, so CBN_EDITUPDATE and CBN_EDITCHANGE
        // are held back.
        s->settingEdit = true;
        LRESULT r = SendMessageA(s->edit, WM_SETTEXT, wParam, lParam);
        s->settingEdit = false;
        return r;
      }
      // A drop-down list has no free text: the text must equal an item, which is then selected.
      // Otherwise the selection stays and the answer is CB_ERR.
      LRESULT found = ToList(*s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
      if (found < 0) return CB_ERR;
      ToList(*s, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
      ShowSelection(w, *s);
      return TRUE;
    }
    case WM_GETTEXT:
      if (s->edit) return SendMessageA(s->edit, message, wParam, lParam);
      return CopyOut(ItemText(*w, *s, CurSel(*s)), reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      if (s->edit) return SendMessageA(s->edit, message, wParam, lParam);
      return static_cast<LRESULT>(ItemText(*w, *s, CurSel(*s)).size());

    case CB_ADDSTRING: return ToList(*s, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return ToList(*s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
      // Read before the deletion, because afterwards the same index may belong to the next item.
      bool wasSelected = static_cast<int>(wParam) == CurSel(*s);
      LRESULT r = ToList(*s, LB_DELETESTRING, wParam, lParam);
      // Empties a field that showed the deleted item; an edit keeps its text.
      if (r >= 0 && wasSelected && !s->edit) ShowSelection(w, *s);
      return r;
    }
    case CB_RESETCONTENT:
      ToList(*s, LB_RESETCONTENT, 0, 0);
      s->committed = -1;
      // With no selection left this writes an empty text to the edit or the field.
      ShowSelection(w, *s);
      return CB_OKAY;
    case CB_GETCOUNT: return ToList(*s, LB_GETCOUNT, 0, 0);
    case CB_GETLBTEXT: return ToList(*s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ToList(*s, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING: return ToList(*s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return ToList(*s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA: return ToList(*s, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA: return ToList(*s, LB_SETITEMDATA, wParam, lParam);
    case CB_GETTOPINDEX: return ToList(*s, LB_GETTOPINDEX, wParam, lParam);
    case CB_SETTOPINDEX: return ToList(*s, LB_SETTOPINDEX, wParam, lParam) == LB_ERR ? CB_ERR : CB_OKAY;
    case CB_GETHORIZONTALEXTENT: return ToList(*s, LB_GETHORIZONTALEXTENT, wParam, lParam);
    case CB_SETHORIZONTALEXTENT: return ToList(*s, LB_SETHORIZONTALEXTENT, wParam, lParam);
    case CB_INITSTORAGE: return ToList(*s, LB_INITSTORAGE, wParam, lParam);
    case CB_GETLOCALE:
    case CB_SETLOCALE: return ToList(*s, message == CB_GETLOCALE ? LB_GETLOCALE : LB_SETLOCALE, wParam, lParam);
    case CB_GETCURSEL: return CurSel(*s);
    case CB_SETCURSEL: {
      LRESULT r = ToList(*s, LB_SETCURSEL, wParam, 0);
      // A selection the program makes while the list is dropped becomes the committed one, so a
      // later Cancel keeps it and choosing the same item sends no CBN_SELCHANGE.
      if (s->dropped) s->committed = CurSel(*s);
      ShowSelection(w, *s);
      return r;
    }
    case CB_SELECTSTRING: {
      LRESULT found = ToList(*s, LB_FINDSTRING, wParam, lParam);
      if (found < 0) return CB_ERR;
      // Sent to the combo box itself and not to the list, so the field and the committed selection
      // are brought up to date too.
      return SendMessageA(hwnd, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    }
    case CB_SHOWDROPDOWN:
      if (wParam) {
        DropDown(w, *s);
      } else {
        // Closing on the program's request sends CBN_CLOSEUP without CBN_SELENDOK or
        // CBN_SELENDCANCEL, as the user gave no verdict.
        CloseUp(w, *s, true, false);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE: return s->dropped ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH: {
      // A width below the combo box's own (-1 among them) goes back to that width; 0 changes nothing.
      auto width = static_cast<int>(static_cast<LONG_PTR>(wParam));
      // For a combo box 100 wide, 150 is stored and returned, while 50 resets the stored width to
      // 0 and returns 100. A simple combo box has no dropped list and gets CB_ERR.
      if (IsSimple(*w) || width >= 32768) return CB_ERR;
      if (width >= Width(hwnd)) {
        s->droppedWidth = width;
      } else if (width != 0) {
        s->droppedWidth = 0;
      }
      if (s->dropped) {
        SetWindowPos(s->list, nullptr, 0, 0, DroppedWidth(hwnd, *s), ListHeightFor(*s),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return DroppedWidth(hwnd, *s);
    }
    case CB_GETDROPPEDWIDTH: return DroppedWidth(hwnd, *s);
    case CB_GETDROPPEDCONTROLRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return FALSE;
      RECT window{};
      GetWindowRect(hwnd, &window);
      // A simple combo box's list already lies within the window, so nothing is added below it.
      int height = IsSimple(*w) ? 0 : ListHeightFor(*s);
      *rect = {window.left, window.top, window.left + DroppedWidth(hwnd, *s), window.bottom + height};
      return TRUE;
    }
    case CB_GETEDITSEL:
      if (!s->edit) return CB_ERR;
      return SendMessageA(s->edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
      if (!s->edit) return CB_ERR;
      // Both halves are widened as signed numbers, so 0xFFFF becomes -1: as the end it selects to
      // the end of the text, as the start it removes the selection.
      SendMessageA(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                   static_cast<SHORT>(HIWORD(lParam)));
      return TRUE;
    case CB_LIMITTEXT:
      if (!s->edit) return CB_ERR;
      SendMessageA(s->edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_SETITEMHEIGHT: {
      if (lParam <= 0 || lParam > 255) return CB_ERR;
      // An index of -1 means the selection field. Any other index sets the height of all list
      // items, as the list is created with one height for them all.
      if (static_cast<int>(wParam) == -1) {
        s->fieldItemHeight = static_cast<int>(lParam);
        if (!IsSimple(*w)) {
          // The new item height is stored first because WM_WINDOWPOSCHANGING forces the window to
          // FieldHeight. Layout follows in any case: a simple combo box is not resized, yet its
          // edit and list have to move.
          SetWindowPos(hwnd, nullptr, 0, 0, Width(hwnd), FieldHeight(*s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Layout(w, *s);
        return CB_OKAY;
      }
      return ToList(*s, LB_SETITEMHEIGHT, 0, lParam) == LB_ERR ? CB_ERR : CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
      if (static_cast<int>(wParam) == -1) return s->fieldItemHeight;
      return ToList(*s, LB_GETITEMHEIGHT, 0, 0);
    case CB_SETEXTENDEDUI: s->extendedUi = wParam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return s->extendedUi ? TRUE : FALSE;
    case CB_DIR: return CB_ERR;
    case CB_GETCOMBOBOXINFO: {
      auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
      if (!info) return FALSE;
      RECT client{};
      GetClientRect(hwnd, &client);
      int button = ButtonWidth(*w);
      info->rcItem = {0, 0, client.right - button, FieldHeight(*s)};
      // Without a button, in the simple style, this rectangle is empty.
      info->rcButton = {client.right - button, 0, client.right, button ? FieldHeight(*s) : 0};
      info->stateButton = button ? 0 : 0x8000;  // STATE_SYSTEM_INVISIBLE for a simple combo box
      info->hwndCombo = hwnd;
      info->hwndItem = s->edit;
      info->hwndList = s->list;
      return TRUE;
    }

    case kComboListChosen:
      // A choice that arrives after the list has closed is dropped.
      if (s->dropped) Choose(w, *s, static_cast<int>(wParam));
      return 0;
    case kComboListClickOutside: {
      if (!s->dropped) return 0;
      POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT window{};
      GetWindowRect(hwnd, &window);
      // A click on the combo box itself closes the list and accepts the selection; one anywhere
      // else goes back to the committed selection. The point and the rectangle are both in screen
      // coordinates.
      if (PtInRect(&window, screen)) {
        CloseUp(w, *s, true, true);
      } else {
        Cancel(w, *s);
      }
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void RegisterComboBoxActions() {
  ControlActions combo;
  combo.select = SelectAsUser;
  // An edit field takes the text as typed over it; a drop-down list selects the entry of that text.
  combo.setText = [](HWND control, const std::string& text, std::string* why) {
    WindowPtr w = Find(control);
    if (!w) return false;
    ComboState* s = StateOf(w);
    // Typing over the edit also goes through EN_CHANGE, so the parent gets the notifications of
    // real typing. Without an edit the text must name an entry, and why is filled in when that
    // fails.
    if (s->edit) return TypeOverEdit(s->edit, text, why);
    if (SelectAsUser(control, text, false)) return true;
    *why = "the drop-down list has no entry " + text;
    return false;
  };
  RegisterControlActions("COMBOBOX", std::move(combo));
}

}  // namespace qor::win::user

BOOL GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info) {
  // A null structure or a dead window is refused before anything is sent; otherwise
  // CB_GETCOMBOBOXINFO fills the structure in.
  if (!info || !IsWindow(combo)) return FALSE;
  return SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
}
