// The header control.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "control_common.h"
#include "user_controls.h"
#include "win/control_header.h"
#include "win/gdi.h"
#include "win/gdi_objects.h"
#include "win/gdi_window.h"
#include "win/imagelist.h"
#include "win/rect.h"

namespace qor::win::user {
namespace {

// Runs a header control, a row of resizable column captions, from one window procedure that
// answers the HDM_ messages and the mouse. Items are kept by index, and a separate list gives the
// order they are shown in; adding widths along that list yields the positions that painting, hit
// testing and dragging share. A press on a divider starts a tracking, and releasing the button or
// losing the capture ends it. Width changes from the mouse and HDM_SETITEM pass through
// ChangeItem, which asks the parent first. Notifications run program code that may destroy the
// window or delete items, so the state is looked up again before it is changed afterwards.
constexpr int kDividerLeft = 4;   // pixels left of an item's right edge that grab its divider
constexpr int kDividerRight = 3;  // pixels right of it

struct HeaderItem {
  int width = 0;
  std::string text;
  // Stands for LPSTR_TEXTCALLBACKA; Apply then leaves the text empty, and GetItem hands the marker
  // back instead of copying text.
  bool textCallback = false;
  int format = HDF_LEFT | HDF_STRING;
  LPARAM data = 0;
  int image = 0;
  HBITMAP bitmap = nullptr;
};

// kTrack drags a divider, and kClick is a press on an item's body, which only an HDS_BUTTONS
// header records.
enum class Press { kNone, kTrack, kClick };

struct HeaderState : WindowExtension {
  std::vector<HeaderItem> items;  // by index
  // Holds each index from 0 to Count - 1 exactly once. InsertItem and DeleteItem renumber it, and
  // HDM_SETORDERARRAY refuses anything else.
  std::vector<int> order;         // display order: the index of the item at each position
  HFONT font = nullptr;
  HIMAGELIST images = nullptr;
  Press press = Press::kNone;
  int pressItem = -1;
  int trackGrab = 0;        // press x less the divider's x
  int trackStartWidth = 0;  // the width when the tracking began
  // Without HDS_FULLDRAG this runs ahead of the item's own width, which EndTracking brings up to
  // it.
  int trackWidth = 0;       // the width the tracking has reached
};

HeaderState* StateOf(const WindowPtr& w) {
  // The state is made by the first message that needs it. The cast relies on nothing but this
  // control filling the window's control slot.
  if (!w->control) w->control = std::make_unique<HeaderState>();
  return static_cast<HeaderState*>(w->control.get());
}

int Count(const HeaderState& s) { return static_cast<int>(s.items.size()); }

// The edge a width beyond x reaches; widths are never negative, and edges past the largest int stay there (an
// item as wide as a program may set, INT_MAX, ends the header).
int EdgeAfter(int x, int width) {
  // The sum is made in long long, since 10 + INT_MAX would overflow an int before the limit could
  // be applied.
  return static_cast<int>(std::min<long long>(static_cast<long long>(x) + width, std::numeric_limits<int>::max()));
}

// Left edge of an item (by index) in display order.
int LeftOf(const HeaderState& s, int index) {
  // With widths 50, 80, 30 and order {2, 0, 1}, item 1 starts at 30 + 50 = 80. An index absent
  // from the order gives the total width.
  int x = 0;
  for (int i : s.order) {
    if (i == index) return x;
    x = EdgeAfter(x, s.items[static_cast<size_t>(i)].width);
  }
  return x;
}

RECT ItemRect(const Window& w, const HeaderState& s, int index) {
  // The index must be valid; HDM_GETITEMRECT checks it, and Paint takes it from the order list.
  int left = LeftOf(s, index);
  return {left, 0, EdgeAfter(left, s.items[static_cast<size_t>(index)].width), w.client.bottom - w.client.top};
}

// The item under a point and what part of it; -1 when none.
int HitTest(const Window& w, const HeaderState& s, POINT pt, UINT* flags) {
  RECT client{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
  // Outside the client area the flags can combine, such as above and to the left, and no item is
  // searched for.
  UINT f = 0;
  if (pt.y < client.top) f |= HHT_ABOVE;
  if (pt.y >= client.bottom) f |= HHT_BELOW;
  if (pt.x < client.left) f |= HHT_TOLEFT;
  if (pt.x >= client.right) f |= HHT_TORIGHT;
  int found = -1;
  if (f == 0) {
    // Stays when the point lies in the client area but beyond the last item and its divider zone.
    f = HHT_NOWHERE;
    int x = 0;
    // The loop runs on after a hit so that a later divider can take over. With widths 50 and 0
    // both edges are at 50: x 48 finds the first item's divider, x 51 the zero-wide item's, which
    // can thus be dragged open.
    for (int i : s.order) {
      int right = EdgeAfter(x, s.items[static_cast<size_t>(i)].width);
      // A zero-wide item's divider is grabbed right of the edge, so that the item before keeps its left side.
      int zoneLeft = s.items[static_cast<size_t>(i)].width == 0 ? right : right - kDividerLeft;
      // For an edge at 50 the zone is 46 to 53, both included. The divider is tested before the
      // body, and the found < 0 test below keeps the next item's body from taking the pixels right
      // of the edge.
      if (pt.x >= zoneLeft && pt.x <= EdgeAfter(right, kDividerRight)) {
        found = i;
        f = s.items[static_cast<size_t>(i)].width == 0 ? HHT_ONDIVOPEN : HHT_ONDIVIDER;
      } else if (found < 0 && pt.x >= x && pt.x < right) {
        found = i;
        f = HHT_ONHEADER;
      }
      x = right;
    }
  }
  if (flags) *flags = f;
  return found;
}

// Returns the parent's answer, which the callers read as a refusal when it is not zero. The
// structures live on the stack, so they are valid only while the notification is being handled.
LRESULT Notify(HWND hwnd, UINT code, int item, HDITEMA* changes, int button = 0) {
  NMHEADERA nm{};
  nm.iItem = item;
  nm.iButton = button;
  nm.pitem = changes;
  return SendNotify(hwnd, code, &nm.hdr);
}

LRESULT NotifyWidth(HWND hwnd, UINT code, int item, int width) {
  HDITEMA changes{};
  changes.mask = HDI_WIDTH;
  changes.cxy = width;
  return Notify(hwnd, code, item, &changes);
}

void Apply(HeaderState& s, int index, const HDITEMA& in) {
  // Only the fields named in the mask change. The index must already be valid.
  HeaderItem& item = s.items[static_cast<size_t>(index)];
  if (in.mask & HDI_WIDTH) item.width = std::max(0, in.cxy);
  if (in.mask & HDI_TEXT) {
    // The callback marker is a special pointer value, not a string, so it has to be recognised
    // before the text is read.
    item.textCallback = in.pszText == LPSTR_TEXTCALLBACKA;
    item.text = (in.pszText && !item.textCallback) ? std::string(in.pszText) : std::string();
  }
  if (in.mask & HDI_FORMAT) item.format = in.fmt;
  if (in.mask & HDI_LPARAM) item.data = in.lParam;
  if (in.mask & HDI_IMAGE) item.image = in.iImage;
  if (in.mask & HDI_BITMAP) item.bitmap = in.hbm;
  if (in.mask & HDI_ORDER) {
    auto at = std::find(s.order.begin(), s.order.end(), index);
    // The item is taken out before the position is limited, so the position counts among the
    // remaining items. Moving item 0 of {0, 1, 2} to 2 leaves {1, 2} and then gives {1, 2, 0}.
    if (at != s.order.end()) s.order.erase(at);
    int pos = std::clamp(in.iOrder, 0, static_cast<int>(s.order.size()));
    s.order.insert(s.order.begin() + pos, index);
  }
}

// HDM_SETITEM and the user's changes: asks, changes, tells. False when refused or gone.
bool ChangeItem(HWND hwnd, int index, const HDITEMA& in) {
  // The parent gets a copy, so what a handler writes into the structure does not alter the change
  // applied from in.
  HDITEMA changes = in;
  if (Notify(hwnd, HDN_ITEMCHANGINGA, index, &changes)) return false;
  // The handler may have destroyed the window or deleted items, so both the window and the index
  // are checked anew.
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  HeaderState* s = StateOf(w);
  if (index < 0 || index >= Count(*s)) return false;
  Apply(*s, index, in);
  InvalidateRect(hwnd, nullptr, TRUE);
  // Filled again, because the first handler may have written to the copy.
  changes = in;
  Notify(hwnd, HDN_ITEMCHANGEDA, index, &changes);
  return true;
}

void SetWidth(HWND hwnd, int index, int width) {
  HDITEMA in{};
  in.mask = HDI_WIDTH;
  in.cxy = width;
  // The result is dropped: if the parent refuses, the item simply keeps its width.
  ChangeItem(hwnd, index, in);
}

int InsertItem(HeaderState& s, int index, const HDITEMA& in) {
  // An index past the end appends, and a negative one inserts at the front.
  index = std::clamp(index, 0, Count(s));
  // Items from the index on move up by one, so their entries in the order do too, which frees the
  // index for the new item.
  for (int& i : s.order) {
    if (i >= index) ++i;
  }
  s.items.insert(s.items.begin() + index, HeaderItem{});
  HDITEMA init = in;
  // Without an order field the display position equals the index. Inserting at index 1 into order
  // {1, 0} renumbers it to {2, 0} and ends as {2, 1, 0}.
  if (!(init.mask & HDI_ORDER)) {
    init.mask |= HDI_ORDER;
    init.iOrder = index;
  }
  s.order.push_back(index);  // placed by the order field below
  Apply(s, index, init);
  return index;
}

bool DeleteItem(HeaderState& s, int index) {
  if (index < 0 || index >= Count(s)) return false;
  s.items.erase(s.items.begin() + index);
  // The item's own entry goes first, then the higher ones close the gap: deleting item 0 from {2,
  // 0, 1} leaves {2, 1}, renumbered to {1, 0}.
  s.order.erase(std::remove(s.order.begin(), s.order.end(), index), s.order.end());
  for (int& i : s.order) {
    if (i > index) --i;
  }
  return true;
}

bool GetItem(const HeaderState& s, int index, HDITEMA* out) {
  if (!out || index < 0 || index >= Count(s)) return false;
  const HeaderItem& item = s.items[static_cast<size_t>(index)];
  // The caller's mask selects what is filled in; the other fields stay as they were.
  if (out->mask & HDI_WIDTH) out->cxy = item.width;
  if (out->mask & HDI_TEXT) {
    if (item.textCallback) {
      out->pszText = LPSTR_TEXTCALLBACKA;
    } else if (out->pszText && out->cchTextMax > 0) {
      CopyOut(item.text, out->pszText, out->cchTextMax);
    }
  }
  if (out->mask & HDI_FORMAT) out->fmt = item.format;
  if (out->mask & HDI_LPARAM) out->lParam = item.data;
  if (out->mask & HDI_IMAGE) out->iImage = item.image;
  if (out->mask & HDI_BITMAP) out->hbm = item.bitmap;
  if (out->mask & HDI_ORDER) {
    auto at = std::find(s.order.begin(), s.order.end(), index);
    // The order holds every valid index, so the search succeeds and the distance is the display
    // position.
    out->iOrder = static_cast<int>(at - s.order.begin());
  }
  return true;
}

void Paint(HWND hwnd, const Window& w, HeaderState& s) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  RECT client{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
  // The whole client area is filled here because WM_ERASEBKGND reports the erasing as done without
  // drawing.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  for (int index : s.order) {
    const HeaderItem& item = s.items[static_cast<size_t>(index)];
    RECT r = ItemRect(w, s, index);
    // A zero-wide item has no room for an edge or text.
    if (r.right <= r.left) continue;
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    RECT text = r;
    InflateRect(&text, -6, 0);
    if ((item.format & HDF_IMAGE) && s.images) {
      SIZE size = ImageListSize(s.images);
      // ItemRect starts at y 0, so r.bottom is the height and the image is centred in it. For an
      // item starting at 0 with a 16 pixel image, the image is at 6 and the text starts at 6 + 16
      // + 3 = 25.
      ImageList_Draw(s.images, item.image, dc, text.left, (r.bottom - static_cast<int>(size.cy)) / 2,
                     ILD_TRANSPARENT);
      text.left += static_cast<int>(size.cx) + 3;
    }
    UINT justify = (item.format & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                   : (item.format & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                  : DT_LEFT;
    if (!item.text.empty()) {
      DrawTextA(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                justify | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  }
  // The device context gets its earlier font back before EndPaint ends its use.
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

void EndTracking(HWND hwnd, bool cancel) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  HeaderState* s = StateOf(w);
  if (s->press != Press::kTrack) return;
  int item = s->pressItem;
  // With a start at 100 and a drag to 140, a release ends at 140 and a cancel at 100.
  int width = cancel ? s->trackStartWidth : s->trackWidth;
  // The press is cleared before the capture is released: a WM_CAPTURECHANGED arriving during the
  // release then finds no tracking to cancel.
  s->press = Press::kNone;
  s->pressItem = -1;
  if (GetCapture() == hwnd) ReleaseCapture();
  NotifyWidth(hwnd, HDN_ENDTRACKA, item, width);
  w = Find(hwnd);
  if (!w) return;
  s = StateOf(w);
  // The HDN_ENDTRACKA handler may have deleted items, so the saved index is tested against the
  // current count.
  if (item < 0 || item >= Count(*s)) return;
  // Under HDS_FULLDRAG a release usually finds the width already set, and a cancel puts the old
  // one back. Without the style it is the release that has something to change.
  if (s->items[static_cast<size_t>(item)].width != width) SetWidth(hwnd, item, width);
}

LRESULT ButtonDown(HWND hwnd, const WindowPtr& w, HeaderState& s, POINT pt) {
  UINT flags = 0;
  int item = HitTest(*w, s, pt, &flags);
  if (item < 0) return 0;
  if (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
    int width = s.items[static_cast<size_t>(item)].width;
    // A nonzero answer from the parent forbids the tracking.
    if (NotifyWidth(hwnd, HDN_BEGINTRACKA, item, width)) return 0;
    WindowPtr again = Find(hwnd);
    if (!again) return 0;
    HeaderState* st = StateOf(again);
    if (item >= Count(*st)) return 0;
    st->press = Press::kTrack;
    st->pressItem = item;
    // Read again after the notification, since the handler may have given the item another width.
    st->trackStartWidth = st->trackWidth = st->items[static_cast<size_t>(item)].width;
    // Keeps the divider at the same distance from the pointer. For an item from 40 to 100 pressed
    // at x 98 this is -2.
    st->trackGrab = pt.x - EdgeAfter(LeftOf(*st, item), st->trackStartWidth);
    SetCapture(hwnd);
    return 0;
  }
  // Without HDS_BUTTONS a press on the body is not recorded, so its release sends no click.
  if (w->style & HDS_BUTTONS) {
    s.press = Press::kClick;
    s.pressItem = item;
    SetCapture(hwnd);
  }
  return 0;
}

LRESULT MouseMove(HWND hwnd, const WindowPtr& w, HeaderState& s, POINT pt) {
  if (s.press != Press::kTrack) return 0;
  int item = s.pressItem;
  // Continuing that press, a move to x 120 gives 120 + 2 - 40 = 82. The subtraction is done in
  // long long and the result held between 0 and INT_MAX.
  const long long reach = static_cast<long long>(pt.x) - s.trackGrab - LeftOf(s, item);
  int width = static_cast<int>(std::clamp<long long>(reach, 0, std::numeric_limits<int>::max()));
  // Moves that leave the width as it is send no notification.
  if (width == s.trackWidth) return 0;
  s.trackWidth = width;
  // A nonzero answer stops the tracking on the spot, without HDN_ENDTRACKA and without returning
  // to the starting width.
  if (NotifyWidth(hwnd, HDN_TRACKA, item, width)) {
    WindowPtr again = Find(hwnd);
    if (!again) return 0;
    HeaderState* st = StateOf(again);
    st->press = Press::kNone;
    st->pressItem = -1;
    if (GetCapture() == hwnd) ReleaseCapture();
    return 0;
  }
  // Without HDS_FULLDRAG the item keeps its width until EndTracking sets the new one.
  if (!(w->style & HDS_FULLDRAG)) return 0;
  SetWidth(hwnd, item, width);
  return 0;
}

LRESULT ButtonUp(HWND hwnd, const WindowPtr& w, HeaderState& s, POINT pt) {
  if (s.press == Press::kTrack) {
    EndTracking(hwnd, false);
    return 0;
  }
  if (s.press != Press::kClick) return 0;
  int pressed = s.pressItem;
  // Cleared before the capture is released, after the index was saved for the comparison below.
  s.press = Press::kNone;
  s.pressItem = -1;
  if (GetCapture() == hwnd) ReleaseCapture();
  UINT flags = 0;
  int item = HitTest(*w, s, pt, &flags);
  // A click needs the button to go up over the body of the item it went down on; its divider does
  // not count.
  if (item == pressed && (flags & HHT_ONHEADER)) Notify(hwnd, HDN_ITEMCLICKA, item, nullptr);
  return 0;
}

}  // namespace

LRESULT HeaderWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  HeaderState* s = StateOf(w);
  switch (message) {
    case HDM_GETITEMCOUNT: return Count(*s);
    case HDM_INSERTITEMA: {
      auto* in = reinterpret_cast<const HDITEMA*>(lParam);
      if (!in) return -1;
      int index = InsertItem(*s, static_cast<int>(wParam), *in);
      InvalidateRect(hwnd, nullptr, TRUE);
      return index;
    }
    case HDM_DELETEITEM: {
      // A running tracking is cancelled while its index still names the right item. Its
      // notifications may destroy the window, hence the new lookup.
      if (s->press != Press::kNone) EndTracking(hwnd, true);
      w = Find(hwnd);
      if (!w) return FALSE;
      s = StateOf(w);
      bool done = DeleteItem(*s, static_cast<int>(wParam));
      if (done) InvalidateRect(hwnd, nullptr, TRUE);
      return done ? TRUE : FALSE;
    }
    case HDM_GETITEMA: return GetItem(*s, static_cast<int>(wParam), reinterpret_cast<HDITEMA*>(lParam)) ? TRUE : FALSE;
    case HDM_SETITEMA: {
      auto* in = reinterpret_cast<const HDITEMA*>(lParam);
      auto index = static_cast<int>(wParam);
      if (!in || index < 0 || index >= Count(*s)) return FALSE;
      return ChangeItem(hwnd, index, *in) ? TRUE : FALSE;
    }
    case HDM_LAYOUT: {
      auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
      if (!layout || !layout->prc || !layout->pwpos) return FALSE;
      // Font height plus 8 pixels, or nothing when hidden. With a cell height of 16 the header
      // takes 24 and the rectangle's top moves down by 24, leaving the rest to the view below.
      int height = (w->style & HDS_HIDDEN) ? 0 : FontCellHeight(s->font) + 8;
      WINDOWPOS& pos = *layout->pwpos;
      // The header does not move itself here; the caller applies the position it gets back.
      pos.hwnd = hwnd;
      pos.hwndInsertAfter = nullptr;
      pos.x = layout->prc->left;
      pos.y = layout->prc->top;
      pos.cx = layout->prc->right - layout->prc->left;
      pos.cy = height;
      pos.flags = SWP_NOZORDER | SWP_NOACTIVATE;
      layout->prc->top += height;
      return TRUE;
    }
    case HDM_HITTEST: {
      auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (!info) return -1;
      info->iItem = HitTest(*w, *s, info->pt, &info->flags);
      return info->iItem;
    }
    case HDM_GETITEMRECT: {
      auto index = static_cast<int>(wParam);
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || index < 0 || index >= Count(*s)) return FALSE;
      *rect = ItemRect(*w, *s, index);
      return TRUE;
    }
    case HDM_SETIMAGELIST: {
      HIMAGELIST old = s->images;
      s->images = reinterpret_cast<HIMAGELIST>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(s->images);
    case HDM_ORDERTOINDEX: {
      auto pos = static_cast<size_t>(wParam);
      // A position outside the order comes back unchanged.
      return pos < s->order.size() ? s->order[pos] : static_cast<LRESULT>(wParam);
    }
    case HDM_GETORDERARRAY: {
      auto* out = reinterpret_cast<int*>(lParam);
      // The caller's array must be for exactly the current number of items.
      if (!out || wParam != s->order.size()) return FALSE;
      std::copy(s->order.begin(), s->order.end(), out);
      return TRUE;
    }
    case HDM_SETORDERARRAY: {
      auto* in = reinterpret_cast<const int*>(lParam);
      if (!in || wParam != s->order.size()) return FALSE;
      std::vector<int> order(in, in + wParam);
      // The sorted copy has to read 0, 1, 2 and so on. {0, 0, 2} fails at its second entry, which
      // keeps duplicates and unknown indices out of the order.
      std::vector<int> sorted = order;
      std::sort(sorted.begin(), sorted.end());
      for (size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i] != static_cast<int>(i)) return FALSE;
      }
      s->order = std::move(order);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_LBUTTONDOWN: return ButtonDown(hwnd, w, *s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_MOUSEMOVE: return MouseMove(hwnd, w, *s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_LBUTTONUP: return ButtonUp(hwnd, w, *s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_LBUTTONDBLCLK: {
      UINT flags = 0;
      int item = HitTest(*w, *s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &flags);
      if (item < 0) return 0;
      Notify(hwnd, (flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) ? HDN_DIVIDERDBLCLICKA : HDN_ITEMDBLCLICKA, item,
             nullptr);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // The capture went elsewhere: a tracking is cancelled and its width restored, and a pending
      // click is forgotten.
      if (reinterpret_cast<HWND>(lParam) != hwnd) {
        if (s->press == Press::kTrack) {
          EndTracking(hwnd, true);
        } else {
          s->press = Press::kNone;
          s->pressItem = -1;
        }
      }
      return 0;
    case WM_PAINT: Paint(hwnd, *w, *s); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace qor::win::user
