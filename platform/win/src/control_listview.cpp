// The list view: its window procedure, creation and destruction, image lists, colours and the script's "select".
#include <algorithm>
#include <cstdlib>

#include "control_common.h"
#include "control_label_edit.h"
#include "control_listview_internal.h"
#include "user_controls.h"
#include "win/codepage.h"
#include "win/dialog.h"
#include "win/gdi_objects.h"
#include "win/imagelist.h"
#include "win/ui_script.h"
#include "ui_script_internal.h"

namespace qor::win::user::listview {

// The state is made on first use and owned by the window record, so whichever message or script
// call arrives first finds one ready. The cast is unchecked: pass only windows of this class,
// since another control's state behind w->control would be read as a State.
State* StateOf(const WindowPtr& w) {
  if (!w->control) w->control = std::make_unique<State>();
  return static_cast<State*>(w->control.get());
}

int Count(const State& s) { return static_cast<int>(s.items.size()); }

// Finds an item by identity, not by its text. The hint is tried first to save the linear search,
// and a stale one costs only that search. With items A, B, C, looking for C with hint 1 meets B
// there, scans, and returns 2. A null or removed item gives -1.
int IndexOf(const State& s, const ItemPtr& item, int hint) {
  if (!item) return -1;
  if (hint >= 0 && hint < Count(s) && s.items[static_cast<size_t>(hint)] == item) return hint;
  auto at = std::find(s.items.begin(), s.items.end(), item);
  return at == s.items.end() ? -1 : static_cast<int>(at - s.items.begin());
}

// Takes any index, including one straight from a message parameter, and answers null when it is
// out of range. Callers must test the result, as LVM_GETITEMSTATE does.
ItemPtr ItemAt(const State& s, int index) {
  if (index < 0 || index >= Count(s)) return nullptr;
  return s.items[static_cast<size_t>(index)];
}

namespace {

// HDS_BUTTONS makes the column titles clickable, so LVS_NOSORTHEADER leaves it out. Create uses
// the whole value, while StyleChanged takes only the HDS_BUTTONS bit from it.
DWORD HeaderStyle(DWORD listStyle) {
  return WS_CHILD | HDS_HORZ | HDS_FULLDRAG | ((listStyle & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
}

LRESULT Create(HWND hwnd, const WindowPtr& w, State& s) {
  s.background = GetSysColor(COLOR_WINDOW);
  s.textColor = GetSysColor(COLOR_WINDOWTEXT);
  s.textBackground = GetSysColor(COLOR_WINDOW);
  s.fontHeight = FontCellHeight(s.font);
  // The header starts with no size and without WS_VISIBLE; LayoutHeader runs once the handle is
  // stored in s.header.
  s.header = CreateWindowExA(0, WC_HEADERA, "", HeaderStyle(w->style), 0, 0, 0, 0, hwnd, nullptr, w->instance,
                             nullptr);
  // Returning -1 from WM_CREATE makes the creation of the list view itself fail.
  if (!s.header) return -1;
  LayoutHeader(hwnd);
  MeasureOwnerDrawnRows(hwnd);
  return 0;
}

// Label editing ends before the items go, so it finishes while the list is still filled. Image
// lists come last and are released by ownership: the caller's lists unless LVS_SHAREIMAGELISTS is
// set, the control's own state list in either case.
void Destroy(HWND hwnd, const WindowPtr& w, State& s) {
  EndLabelEdit(hwnd, true);
  DeleteAllItems(hwnd);
  if (!(w->style & LVS_SHAREIMAGELISTS)) {
    if (s.normalImages) ImageList_Destroy(s.normalImages);
    if (s.smallImages) ImageList_Destroy(s.smallImages);
    // A state list the control made itself is skipped here and keeps its handle, because the step
    // after this block frees it. Freeing it in both places would destroy it twice.
    if (s.stateImages && !s.ownStateImages) ImageList_Destroy(s.stateImages);
    s.normalImages = s.smallImages = nullptr;
    if (!s.ownStateImages) s.stateImages = nullptr;
  }
  if (s.ownStateImages && s.stateImages) ImageList_Destroy(s.stateImages);
  s.ownStateImages = false;
  s.stateImages = nullptr;
}

// Swaps one list and hands the former one back to the sender without destroying it. From then on
// the sender has to release the old handle, while Destroy deals with the new one.
LRESULT SetImageList(HWND hwnd, State& s, WPARAM which, HIMAGELIST list) {
  HIMAGELIST old = nullptr;
  switch (which) {
    case LVSIL_NORMAL: old = s.normalImages; s.normalImages = list; break;
    case LVSIL_SMALL: old = s.smallImages; s.smallImages = list; break;
    case LVSIL_STATE:
      old = s.stateImages;
      s.stateImages = list;
      s.ownStateImages = false;  // a check-box list replaced becomes the caller's
      break;
    // An unknown slot changes nothing, so there is no scroll check and no repaint.
    default: return 0;
  }
  ClampScroll(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(old);
}

// Keeps the handle as given, and Destroy does not delete it, so the font still belongs to the
// sender and must stay valid while the control uses it. The cell height is refreshed before the
// layout calls so that they find the new value.
void SetFont(HWND hwnd, State& s, HFONT font, bool redraw) {
  s.font = font;
  s.fontHeight = FontCellHeight(font);
  // No real width is -1, so this drops whatever was stored for the former font. StyleChanged does
  // the same.
  s.labelWidth = -1;
  // The header is told not to redraw by itself; the redraw flag governs only the list's own
  // invalidation below.
  if (s.header) SendMessageA(s.header, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  LayoutHeader(hwnd);
  MeasureOwnerDrawnRows(hwnd);
  ClampScroll(hwnd);
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

void StyleChanged(HWND hwnd, const WindowPtr& w, State& s) {
  if (s.header) {
    WindowPtr header = Find(s.header);
    // Only the HDS_BUTTONS bit is exchanged, and every other header style stays as it was. If the
    // list gains LVS_NOSORTHEADER, a header with WS_VISIBLE and HDS_BUTTONS keeps the first and
    // loses the second. The value goes straight into the window record, with no message sent to
    // the header from here.
    if (header) header->style = (header->style & ~HDS_BUTTONS) | (HeaderStyle(w->style) & HDS_BUTTONS);
  }
  s.labelWidth = -1;
  LayoutHeader(hwnd);
  MeasureOwnerDrawnRows(hwnd);
  ClampScroll(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Unpacks the parameters of each list view message and passes them to the helper that does the
// work. Where a handler tests its pointer, a null one gives the message's failure value: FALSE, or
// -1 where 0 would be a valid index. Unlisted numbers fall through to DefWindowProcA.
LRESULT Message(HWND hwnd, const WindowPtr& w, State& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LVM_GETBKCOLOR: return s.background;
    case LVM_SETBKCOLOR:
      s.background = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == LVSIL_NORMAL  ? s.normalImages
                                       : wParam == LVSIL_SMALL ? s.smallImages
                                       : wParam == LVSIL_STATE ? s.stateImages
                                                               : nullptr);
    case LVM_SETIMAGELIST: return SetImageList(hwnd, s, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETITEMCOUNT: return Count(s);
    case LVM_GETITEMA: return GetItem(hwnd, reinterpret_cast<LVITEMA*>(lParam)) ? TRUE : FALSE;
    case LVM_SETITEMA: {
      auto* in = reinterpret_cast<const LVITEMA*>(lParam);
      // The && binds tighter than the ?:, so a null pointer gives FALSE without SetItem being
      // called. The same form recurs below.
      return in && SetItem(hwnd, *in) ? TRUE : FALSE;
    }
    case LVM_INSERTITEMA: {
      auto* in = reinterpret_cast<const LVITEMA*>(lParam);
      return in ? InsertItem(hwnd, w, *in) : -1;
    }
    case LVM_DELETEITEM: return DeleteItem(hwnd, static_cast<int>(wParam)) ? TRUE : FALSE;
    case LVM_DELETEALLITEMS: return DeleteAllItems(hwnd) ? TRUE : FALSE;
    case LVM_GETCALLBACKMASK: return s.callbackMask;
    case LVM_SETCALLBACKMASK: s.callbackMask = static_cast<UINT>(wParam); return TRUE;
    case LVM_GETNEXTITEM: return NextItem(hwnd, static_cast<int>(wParam), LOWORD(lParam));
    case LVM_FINDITEMA: {
      auto* find = reinterpret_cast<const LVFINDINFOA*>(lParam);
      return find ? FindItem(hwnd, static_cast<int>(wParam), *find) : -1;
    }
    case LVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      // On entry rect->left holds the code of the wanted part (LVIR_BOUNDS and so on). It is read
      // as an argument before ItemRect overwrites the rectangle.
      return rect && ItemRect(hwnd, static_cast<int>(wParam), static_cast<int>(rect->left), rect) ? TRUE : FALSE;
    }
    case LVM_SETITEMPOSITION:
    case LVM_SETITEMPOSITION32: return FALSE;
    case LVM_GETITEMPOSITION: {
      auto* point = reinterpret_cast<POINT*>(lParam);
      // A local rectangle is used so that the sender's point stays untouched when the item does
      // not exist.
      RECT bounds{};
      if (!point || !ItemRect(hwnd, static_cast<int>(wParam), LVIR_BOUNDS, &bounds)) return FALSE;
      *point = {bounds.left, bounds.top};
      return TRUE;
    }
    case LVM_GETSTRINGWIDTHA: {
      auto* text = reinterpret_cast<LPCSTR>(lParam);
      return text ? TextWidth(s.font, text) : 0;
    }
    case LVM_HITTEST: return HitTest(hwnd, reinterpret_cast<LVHITTESTINFO*>(lParam), false);
    case LVM_SUBITEMHITTEST: return HitTest(hwnd, reinterpret_cast<LVHITTESTINFO*>(lParam), true);
    case LVM_ENSUREVISIBLE: return EnsureVisible(hwnd, static_cast<int>(wParam), lParam != 0) ? TRUE : FALSE;
    case LVM_SCROLL: return Scroll(hwnd, static_cast<int>(wParam), static_cast<int>(lParam)) ? TRUE : FALSE;
    case LVM_REDRAWITEMS: {
      // Both ends are clamped to existing items: with 5 items, a request for 3 to 99 redraws 3 and
      // 4. In an empty list last is -1 and the loop does not run.
      auto first = std::max(0, static_cast<int>(wParam));
      auto last = std::min(Count(s) - 1, static_cast<int>(lParam));
      for (int i = first; i <= last; ++i) InvalidateItem(hwnd, i);
      return TRUE;
    }
    case LVM_UPDATE: InvalidateItem(hwnd, static_cast<int>(wParam)); return TRUE;
    case LVM_ARRANGE: InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
    case LVM_EDITLABELA: return reinterpret_cast<LRESULT>(EditLabel(hwnd, static_cast<int>(wParam)));
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(s.edit);
    case LVM_GETCOLUMNA: return GetColumn(hwnd, static_cast<int>(wParam), reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_SETCOLUMNA: {
      auto* in = reinterpret_cast<const LVCOLUMNA*>(lParam);
      return in && SetColumn(hwnd, static_cast<int>(wParam), *in) ? TRUE : FALSE;
    }
    case LVM_INSERTCOLUMNA: {
      auto* in = reinterpret_cast<const LVCOLUMNA*>(lParam);
      return in ? InsertColumn(hwnd, static_cast<int>(wParam), *in) : -1;
    }
    case LVM_DELETECOLUMN: return DeleteColumn(hwnd, static_cast<int>(wParam)) ? TRUE : FALSE;
    case LVM_GETCOLUMNWIDTH: return GetColumnWidth(hwnd, static_cast<int>(wParam));
    case LVM_SETCOLUMNWIDTH:
      // The width travels as a signed 16-bit value. Without the cast to short, 0xFFFF would arrive
      // as 65535 instead of -1, which is LVSCW_AUTOSIZE.
      return SetColumnWidth(hwnd, static_cast<int>(wParam), static_cast<short>(LOWORD(lParam))) ? TRUE : FALSE;
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(s.header);
    case LVM_CREATEDRAGIMAGE:
      return reinterpret_cast<LRESULT>(CreateDragImage(hwnd, static_cast<int>(wParam),
                                                       reinterpret_cast<POINT*>(lParam)));
    case LVM_GETVIEWRECT: return ViewRect(hwnd, reinterpret_cast<RECT*>(lParam)) ? TRUE : FALSE;
    case LVM_GETTEXTCOLOR: return s.textColor;
    case LVM_SETTEXTCOLOR:
      s.textColor = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETTEXTBKCOLOR: return s.textBackground;
    case LVM_SETTEXTBKCOLOR:
      s.textBackground = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETTOPINDEX: return TopIndex(hwnd, s);
    case LVM_GETCOUNTPERPAGE: return CountPerPage(hwnd, s);
    case LVM_GETORIGIN: {
      auto* origin = reinterpret_cast<POINT*>(lParam);
      if (!origin) return FALSE;
      // Only the two icon views report a scroll origin. Other views get the point 0,0 together
      // with FALSE.
      bool icons = ViewOf(*w) == LVS_ICON || ViewOf(*w) == LVS_SMALLICON;
      *origin = icons ? POINT{s.scrollX, s.scrollY} : POINT{0, 0};
      return icons ? TRUE : FALSE;
    }
    case LVM_SETITEMSTATE: {
      auto* in = reinterpret_cast<const LVITEMA*>(lParam);
      // The item index comes from wParam; the structure supplies only the state bits and their
      // mask.
      return in && SetItemStateMessage(hwnd, static_cast<int>(wParam), in->state, in->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE: {
      ItemPtr item = ItemAt(s, static_cast<int>(wParam));
      return item ? static_cast<LRESULT>(item->state & static_cast<UINT>(lParam)) : 0;
    }
    case LVM_GETITEMTEXTA: return GetItemText(hwnd, static_cast<int>(wParam), reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMTEXTA: {
      auto* in = reinterpret_cast<const LVITEMA*>(lParam);
      return in && SetItemText(hwnd, w, static_cast<int>(wParam), *in) ? TRUE : FALSE;
    }
    case LVM_SETITEMCOUNT:
      // This reserves memory and adds no items, so LVM_GETITEMCOUNT is unchanged. The upper bound
      // keeps an absurd count from forcing a huge allocation; such a count is ignored and still
      // answered with TRUE.
      if (wParam > 0 && wParam < 0x100000) s.items.reserve(wParam);
      return TRUE;
    case LVM_SORTITEMS:
      // The comparison function comes in lParam and the sender's own value in wParam, so the two
      // swap places in the call.
      return SortItems(hwnd, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam)) ? TRUE : FALSE;
    case LVM_GETSELECTEDCOUNT: return SelectedCount(s);
    case LVM_GETITEMSPACING: {
      RECT bounds{};
      // A non-zero wParam asks about small icons. The first item is measured only if the list is
      // currently in the view asked about.
      if (Count(s) > 0 && ViewOf(*w) == (wParam ? LVS_SMALLICON : LVS_ICON)) {
        ItemRect(hwnd, 0, LVIR_BOUNDS, &bounds);
      } else {
        // Fallback when there is nothing to measure. With a font height of 13, large icons give 75
        // wide by 32 + 26 + 6 = 64 high; small icons give 28 wide by one row. The reply packs the
        // width in the low word and the height in the high word.
        bounds = {0, 0, wParam ? 16 + 12 : 75, wParam ? RowHeight(s) : 32 + 2 * s.fontHeight + 6};
      }
      return MAKELONG(static_cast<WORD>(bounds.right - bounds.left), static_cast<WORD>(bounds.bottom - bounds.top));
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      // Read before the change, because the reply must be the former style.
      DWORD old = s.exStyle;
      SetExtendedStyle(hwnd, static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return s.exStyle;
    case LVM_GETSUBITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return FALSE;
      // The rectangle doubles as input: top carries the subitem number and left the part wanted.
      // Both are read before SubItemRect fills it.
      return SubItemRect(hwnd, static_cast<int>(wParam), static_cast<int>(rect->top), static_cast<int>(rect->left),
                         rect)
                 ? TRUE
                 : FALSE;
    }
    case LVM_SETCOLUMNORDERARRAY:
      // Column order is kept by the header, so count and array are forwarded unchanged.
      if (!s.header) return FALSE;
      return SendMessageA(s.header, HDM_SETORDERARRAY, wParam, lParam);
    case LVM_GETCOLUMNORDERARRAY:
      if (!s.header) return FALSE;
      return SendMessageA(s.header, HDM_GETORDERARRAY, wParam, lParam);
    case LVM_GETSELECTIONMARK: return s.selectionMark;
    case LVM_SETSELECTIONMARK: {
      int old = s.selectionMark;
      // -1 means no mark. With 10 items, 50 becomes 9 and -7 becomes -1; in an empty list both
      // limits are -1, so the clamp stays valid.
      s.selectionMark = std::clamp(static_cast<int>(lParam), -1, Count(s) - 1);
      return old;
    }
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// Carries out the script's selection. The entry is resolved before anything is touched, so an
// unknown one returns false with focus and selection unchanged.
bool SelectEntry(HWND control, const std::string& entry, bool byIndex) {
  WindowPtr w = Find(control);
  if (!w) return false;
  State* s = StateOf(w);
  const int index = ScriptEntryIndex(entry, byIndex, Count(*s), [&] {
    for (int i = 0; i < Count(*s); ++i) {
      // Compares the first column without regard to case; among equal texts the topmost item wins.
      if (EqualNoCase(ItemText(control, i, 0), entry)) return i;
    }
    return -1;
  });
  if (index < 0) return false;
  // As a user does it: into the control, the entry focused and selected alone, scrolled into view.
  SetFocus(control);
  // SetFocus runs window procedures and notifications before it returns, and a handler may destroy
  // the control. The test is repeated after SelectOnly, but by then the result stays true even if
  // the window has gone.
  if (!IsWindow(control)) return false;
  SelectOnly(control, index);
  if (IsWindow(control)) EnsureVisible(control, index, false);
  return true;
}

}  // namespace

}  // namespace qor::win::user::listview

namespace qor::win::user {

// Looks up the window record and state, then routes in three steps: the label edit message, the
// list view range, and ordinary window messages. A handle without a record gets 0.
LRESULT ListViewWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace listview;
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  State* s = StateOf(w);
  // This number comes from a function call, not a constant, so it cannot be a case label and is
  // tested ahead of the switch.
  if (message == EndLabelEditMessage()) {
    EndLabelEdit(hwnd, wParam != 0);
    return 0;
  }
  // Covers the 256 numbers from LVM_FIRST on; none of them reaches the switch below.
  if (message >= LVM_FIRST && message < LVM_FIRST + 0x100) return Message(hwnd, w, *s, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: return Create(hwnd, w, *s);
    case WM_DESTROY:
      Destroy(hwnd, w, *s);
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_SIZE:
      LayoutHeader(hwnd);
      ClampScroll(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_STYLECHANGED:
      // WM_STYLECHANGED also reports extended window styles, which need no new layout here.
      if (wParam == static_cast<WPARAM>(GWL_STYLE)) StyleChanged(hwnd, w, *s);
      return 0;
    case WM_SETFONT: SetFont(hwnd, *s, reinterpret_cast<HFONT>(wParam), lParam != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_SETFOCUS: {
      // The flag is set before the focused item is invalidated, so the repaint sees the new value.
      // Losing the focus follows the same order.
      s->hasFocus = true;
      int focus = FocusedIndex(*s);
      if (focus >= 0) InvalidateItem(hwnd, focus);
      SendSimpleNotify(hwnd, NM_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS: {
      s->hasFocus = false;
      int focus = FocusedIndex(*s);
      if (focus >= 0) InvalidateItem(hwnd, focus);
      SendSimpleNotify(hwnd, NM_KILLFOCUS);
      return 0;
    }
    // Claims the arrow keys, which a dialog would otherwise use to move between controls. Tab is
    // not claimed and still leaves the list.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return ButtonDown(hwnd, message, wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    // These macros keep the sign, so a point left of or above the window during a captured drag
    // arrives as negative, not as a number near 65535.
    case WM_MOUSEMOVE: return MouseMove(hwnd, wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: return ButtonUp(hwnd, message, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_CAPTURECHANGED:
      // If another window takes the capture, the pending press is dropped, since the button
      // release may never arrive here. Capture passing to the list itself leaves the press alone.
      if (reinterpret_cast<HWND>(lParam) != hwnd && s->press != Press::kNone) {
        s->press = Press::kNone;
        s->pressItem.reset();
      }
      return 0;
    case WM_KEYDOWN: return KeyDown(hwnd, wParam, lParam);
    case WM_CHAR: return 0;
    case WM_VSCROLL: VScroll(hwnd, LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
    case WM_HSCROLL: HScroll(hwnd, LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
    case WM_MOUSEWHEEL: {
      int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      // Each notch scrolls three lines; code 0 is line up and 1 is line down. A delta of 240 is
      // two notches and six steps up, -120 is three steps down.
      for (int i = 0; i < 3 * std::abs(notches); ++i) VScroll(hwnd, notches > 0 ? 0 : 1, 0);
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // Only the list's own header is listened to; notifications from other senders are answered
      // with 0.
      if (header && header->hwndFrom == s->header) return HeaderNotify(hwnd, wParam, header);
      return 0;
    }
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: EraseBackground(hwnd, reinterpret_cast<HDC>(wParam)); return 1;
    case WM_SETREDRAW:
      s->redraw = wParam != 0;
      // Turning redraw back on catches up in one go, checking the scroll position and repainting
      // everything. Turning it off only records the flag.
      if (s->redraw) {
        ClampScroll(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// Ties SelectEntry to the list view's class name. Only select is filled in; the other actions keep
// their defaults.
void RegisterListViewActions() {
  ControlActions actions;
  actions.select = listview::SelectEntry;
  RegisterControlActions(WC_LISTVIEWA, std::move(actions));
}

}  // namespace qor::win::user
