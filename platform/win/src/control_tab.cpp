// The tab control.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "user_controls.h"
#include "win/codepage.h"
#include "win/control_tab.h"
#include "win/dialog.h"
#include "win/input.h"
#include "win/rect.h"
#include "win/ui_script.h"
#include "ui_script_internal.h"

namespace qor::win::user {
namespace {

// Runs a tab control with a single row of tabs whose rectangles are computed from text length, not
// from font metrics. TabWndProc takes the window's TabState and switches on the message; TabRect
// lays the tabs out, HitTest searches that layout, and Fill and Apply copy tab data out to and in
// from TCITEMA. Mouse, keyboard, TCM_SETCURFOCUS and the scripted select step go through
// UserSelect, which asks and tells the parent, while TCM_SETCURSEL changes the selection silently.
// The selected index must be kept in step with the list whenever tabs are inserted or removed.
constexpr int kRowHeight = 20;
constexpr int kRowStart = 2;
constexpr int kCharWidth = 6;
constexpr int kTabPadding = 12;
constexpr int kDefaultMinWidth = 42;
constexpr int kFrame = 4;

struct Tab {
  std::string text;
  int image = -1;
  LPARAM param = 0;
  DWORD state = 0;
};

struct TabState : WindowExtension {
  std::vector<Tab> tabs;
  // -1 means that no tab is selected; otherwise it is an index into tabs.
  int selected = -1;
  int minWidth = kDefaultMinWidth;
  // Zero means not set; the width also needs the TCS_FIXEDWIDTH style to take effect.
  int fixedWidth = 0;
  int fixedHeight = 0;
  HANDLE imageList = nullptr;
  HWND toolTips = nullptr;
  HFONT font = nullptr;
  DWORD extendedStyle = 0;
};

// Creates the state at the first message; the unchecked cast relies on the control slot holding a
// TabState.
TabState* StateOf(const WindowPtr& w) {
  if (!w->control) w->control = std::make_unique<TabState>();
  return static_cast<TabState*>(w->control.get());
}

int Count(const TabState& s) { return static_cast<int>(s.tabs.size()); }

int RowHeight(const TabState& s) { return s.fixedHeight > 0 ? s.fixedHeight : kRowHeight; }

int TabWidth(const Window& w, const TabState& s, const Tab& tab) {
  if ((w.style & TCS_FIXEDWIDTH) && s.fixedWidth > 0) return s.fixedWidth;
  // Five characters give 5 * 6 + 12 = 42, just the default minimum, and eight give 60.
  return std::max(s.minWidth, static_cast<int>(tab.text.size()) * kCharWidth + kTabPadding);
}

// The left edge is the sum of the widths before the tab, so the index must be valid. With default
// sizes, texts of 5 and 8 characters give 2 to 44 and 44 to 104 across, both 2 to 22 down.
RECT TabRect(const Window& w, const TabState& s, int index) {
  int x = kRowStart;
  for (int i = 0; i < index; ++i) x += TabWidth(w, s, s.tabs[static_cast<size_t>(i)]);
  return {x, kRowStart, x + TabWidth(w, s, s.tabs[static_cast<size_t>(index)]), kRowStart + RowHeight(s)};
}

int HitTest(const Window& w, const TabState& s, POINT p) {
  for (int i = 0; i < Count(s); ++i) {
    // PtInRect leaves out the right and bottom edges, so a point on the border between two tabs
    // belongs to the right one.
    RECT r = TabRect(w, s, i);
    if (PtInRect(&r, p)) return i;
  }
  return -1;
}

// The user moves the selection: TCN_SELCHANGING may refuse, TCN_SELCHANGE follows the change.
void UserSelect(const WindowPtr& w, TabState& s, int index) {
  HWND hwnd = w->handle;
  // Callers may pass an index out of range, such as a missed hit test or a step past the last tab;
  // it is dropped here, as is the tab already selected, with no notification.
  if (index < 0 || index >= Count(s) || index == s.selected) return;
  HWND parent = GetParent(hwnd);
  NMHDR nm{hwnd, static_cast<UINT_PTR>(w->id), TCN_SELCHANGING};
  if (parent && SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&nm))) return;
  // The parent's handler may have destroyed the control or deleted tabs, so both are checked again
  // before the selection is stored. The window comes first, since the state belongs to it.
  if (!Find(hwnd) || index >= Count(s)) return;
  s.selected = index;
  InvalidateRect(hwnd, nullptr, TRUE);
  // The selection is already stored at this point, so a handler that sends TCM_GETCURSEL gets the
  // new tab.
  nm.code = TCN_SELCHANGE;
  parent = GetParent(hwnd);
  if (parent) SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&nm));
}

// Writes just the fields named in the caller's mask, and of the state just the bits in
// dwStateMask.
void Fill(const Tab& tab, TCITEMA* item) {
  if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0)
    CopyOut(tab.text, item->pszText, item->cchTextMax);
  if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
  if (item->mask & TCIF_PARAM) item->lParam = tab.param;
  if (item->mask & TCIF_STATE) item->dwState = tab.state & item->dwStateMask;
}

// Fields outside the mask keep their value, so a newly inserted tab without TCIF_IMAGE stays at
// image -1. Null text becomes empty text.
void Apply(const TCITEMA& item, Tab* tab) {
  if (item.mask & TCIF_TEXT) tab->text = item.pszText ? item.pszText : "";
  if (item.mask & TCIF_IMAGE) tab->image = item.iImage;
  if (item.mask & TCIF_PARAM) tab->param = item.lParam;
  // Bits outside dwStateMask survive: state 1 with mask 2 and new value 2 becomes 3.
  if (item.mask & TCIF_STATE) tab->state = (tab->state & ~item.dwStateMask) | (item.dwState & item.dwStateMask);
}

}  // namespace

LRESULT TabWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  TabState* s = StateOf(w);
  switch (message) {
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      // Ctrl+Tab belongs to the tabs, plain Tab to the dialog.
      if (auto* msg = reinterpret_cast<const MSG*>(lParam);
          msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0)
        code |= DLGC_WANTTAB;
      return code;
    }
    case WM_NCHITTEST: {
      // Only the tabs take the mouse: the display area lets it through to the windows laid over it (a dialog's
      // pages, which lie below the control when they were made after it).
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // This message carries screen coordinates, while the tab rectangles are in client
      // coordinates.
      ScreenToClient(hwnd, &p);
      return HitTest(*w, *s, p) >= 0 ? HTCLIENT : HTTRANSPARENT;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if ((w->style & TCS_FOCUSONBUTTONDOWN) && !(w->style & TCS_FOCUSNEVER)) SetFocus(hwnd);
      // Moving the focus sends messages whose handlers may destroy the control, so it is looked up
      // again before its state is used.
      if (!Find(hwnd)) return 0;
      UserSelect(w, *s, HitTest(*w, *s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      return 0;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        // The arrows do not wrap: a step beyond either end is out of range and UserSelect ignores
        // it.
        case VK_LEFT: UserSelect(w, *s, s->selected - 1); return 0;
        case VK_RIGHT: UserSelect(w, *s, s->selected + 1); return 0;
        case VK_TAB:
          if (GetKeyState(VK_CONTROL) < 0 && Count(*s) > 0) {
            // Going back is done as Count - 1 steps forward, which keeps the remainder from
            // turning negative: with 3 tabs and tab 0 selected, Shift gives (0 + 2) % 3 = 2. No
            // selection counts as tab 0.
            int step = GetKeyState(VK_SHIFT) < 0 ? Count(*s) - 1 : 1;
            UserSelect(w, *s, (std::max(s->selected, 0) + step) % Count(*s));
            return 0;
          }
          return DefWindowProcA(hwnd, message, wParam, lParam);
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
      }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);

    case TCM_GETITEMCOUNT: return Count(*s);
    case TCM_INSERTITEMA: {
      auto* item = reinterpret_cast<const TCITEMA*>(lParam);
      if (!item) return -1;
      // A position past the end appends and a negative one inserts at the front.
      int index = std::clamp(static_cast<int>(wParam), 0, Count(*s));
      Tab tab;
      Apply(*item, &tab);
      s->tabs.insert(s->tabs.begin() + index, std::move(tab));
      // The first tab in an empty control becomes selected without telling the parent. Otherwise a
      // selection at or after the insertion point moves up by one, so the same tab stays selected:
      // inserting at 0 turns 1 into 2.
      if (s->selected < 0 && Count(*s) == 1) {
        s->selected = 0;
      } else if (s->selected >= index) {
        ++s->selected;
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return index;
    }
    case TCM_DELETEITEM: {
      auto index = static_cast<int>(wParam);
      if (index < 0 || index >= Count(*s)) return FALSE;
      s->tabs.erase(s->tabs.begin() + index);
      // Deleting the selected tab leaves none selected and sends no notification; deleting one
      // before it shifts the index down to follow its tab.
      if (s->selected == index) {
        s->selected = -1;
      } else if (s->selected > index) {
        --s->selected;
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      s->tabs.clear();
      s->selected = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEMA: {
      auto* item = reinterpret_cast<TCITEMA*>(lParam);
      auto index = static_cast<int>(wParam);
      if (!item || index < 0 || index >= Count(*s)) return FALSE;
      Fill(s->tabs[static_cast<size_t>(index)], item);
      return TRUE;
    }
    case TCM_SETITEMA: {
      auto* item = reinterpret_cast<const TCITEMA*>(lParam);
      auto index = static_cast<int>(wParam);
      if (!item || index < 0 || index >= Count(*s)) return FALSE;
      Apply(*item, &s->tabs[static_cast<size_t>(index)]);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_GETCURSEL:
    // There is no separate focus index, so both queries give the selection.
    case TCM_GETCURFOCUS: return s->selected;
    case TCM_SETCURSEL: {
      auto index = static_cast<int>(wParam);
      if (index < 0 || index >= Count(*s)) return -1;
      int old = s->selected;
      // Unlike TCM_SETCURFOCUS, this sends the parent neither notification, and it returns the
      // previous index, which is -1 if none was selected.
      s->selected = index;
      if (old != index) InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TCM_SETCURFOCUS: {
      auto index = static_cast<int>(wParam);
      if (index >= 0 && index < Count(*s)) UserSelect(w, *s, index);
      return 0;
    }
    case TCM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      auto index = static_cast<int>(wParam);
      if (!rect || index < 0 || index >= Count(*s)) return FALSE;
      *rect = TabRect(*w, *s, index);
      return TRUE;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      int index = HitTest(*w, *s, info->pt);
      info->flags = index < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
      return index;
    }
    case TCM_ADJUSTRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return 0;
      // With the default row this is 2 + 20 + 2 = 24, so a window rectangle of 0, 0, 300, 200
      // becomes a display area of 4, 24, 296, 196. The other direction undoes exactly that.
      int top = kRowStart + RowHeight(*s) + 2;
      if (wParam) {  // display area -> window
        rect->left -= kFrame;
        rect->top -= top;
        rect->right += kFrame;
        rect->bottom += kFrame;
      } else {  // window -> display area
        rect->left += kFrame;
        rect->top += top;
        rect->right -= kFrame;
        rect->bottom -= kFrame;
      }
      return 0;
    }
    case TCM_SETITEMSIZE: {
      // The old height is the one in effect, so the first call reports width 0 and height 20.
      LRESULT old = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s->fixedWidth), static_cast<WORD>(RowHeight(*s))));
      // A zero width or height puts the computed width or the default row height back in force.
      s->fixedWidth = LOWORD(lParam);
      s->fixedHeight = HIWORD(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TCM_SETMINTABWIDTH: {
      int old = s->minWidth;
      // A negative width restores the default minimum.
      s->minWidth = static_cast<int>(lParam) < 0 ? kDefaultMinWidth : static_cast<int>(lParam);
      return old;
    }
    case TCM_SETPADDING: return 0;
    case TCM_GETROWCOUNT: return Count(*s) > 0 ? 1 : 0;
    case TCM_SETIMAGELIST: {
      HANDLE old = s->imageList;
      s->imageList = reinterpret_cast<HANDLE>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(s->imageList);
    case TCM_REMOVEIMAGE: return 0;
    case TCM_GETTOOLTIPS: return reinterpret_cast<LRESULT>(s->toolTips);
    case TCM_SETTOOLTIPS: s->toolTips = reinterpret_cast<HWND>(wParam); return 0;
    // The extra data of a tab is one LPARAM, so no other size is accepted.
    case TCM_SETITEMEXTRA: return wParam == sizeof(LPARAM) ? TRUE : FALSE;
    case TCM_DESELECTALL: return 0;
    case TCM_HIGHLIGHTITEM: {
      auto index = static_cast<int>(wParam);
      if (index < 0 || index >= Count(*s)) return FALSE;
      DWORD& state = s->tabs[static_cast<size_t>(index)].state;
      state = LOWORD(lParam) ? (state | TCIS_HIGHLIGHTED) : (state & ~TCIS_HIGHLIGHTED);
      return TRUE;
    }
    case TCM_SETEXTENDEDSTYLE: {
      DWORD old = s->extendedStyle;
      // A zero mask means that all bits are replaced. Otherwise bits outside it stay: style 3 with
      // mask 1 and value 0 becomes 2.
      DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
      s->extendedStyle = (s->extendedStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
      return old;
    }
    case TCM_GETEXTENDEDSTYLE: return s->extendedStyle;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// The "select" step: a tab by index ("#n") or by its text (compared without case), chosen as a user's click chooses
// it (TCN_SELCHANGING, then TCN_SELCHANGE to the parent).
void RegisterTabActions() {
  ControlActions actions;
  actions.select = [](HWND control, const std::string& entry, bool byIndex) {
    WindowPtr w = Find(control);
    if (!w) return false;
    TabState* s = StateOf(w);
    // The callback finds a tab by text and gives the first match when several tabs share it.
    const int index = ScriptEntryIndex(entry, byIndex, Count(*s), [&] {
      for (int i = 0; i < Count(*s); ++i) {
        if (EqualNoCase(s->tabs[static_cast<size_t>(i)].text, entry)) return i;
      }
      return -1;
    });
    if (index < 0) return false;
    UserSelect(w, *s, index);
    // Success is judged by the resulting selection: a refusal by the parent gives false, while a
    // tab that was already selected gives true without notifications.
    return StateOf(w)->selected == index;
  };
  RegisterControlActions(WC_TABCONTROLA, std::move(actions));
}

}  // namespace qor::win::user
