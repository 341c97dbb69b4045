// The list view's painting: owner-drawn rows through WM_DRAWITEM, otherwise images and texts on the device context.
#include <algorithm>

#include "control_common.h"
#include "control_listview_internal.h"
#include "win/gdi.h"
#include "win/gdi_objects.h"
#include "win/gdi_window.h"
#include "win/imagelist.h"
#include "win/rect.h"

namespace qor::win::user::listview {
namespace {

// Paints the list in one of two ways: a report view with LVS_OWNERDRAWFIXED sends its parent one
// WM_DRAWITEM per row to be drawn, and other lists have their images and texts drawn here. Paint
// picks the way and then lays grid lines over a report view if the extended style asks for them.
// Both ways take their geometry from ItemRect and skip items that don't touch the update
// rectangle. Code run by a sent message can destroy the window, so IsWindow is checked before
// painting goes on.
class SolidBrush {
 public:
  explicit SolidBrush(COLORREF color) : brush_(CreateSolidBrush(color)) {}
  ~SolidBrush() {
    // CreateSolidBrush returns null on failure, and then there is nothing to free.
    if (brush_) DeleteObject(brush_);
  }
  // A copy would hold the same handle, and the brush would be deleted twice.
  SolidBrush(const SolidBrush&) = delete;
  SolidBrush& operator=(const SolidBrush&) = delete;
  HBRUSH get() const { return brush_; }

 private:
  HBRUSH brush_;
};

UINT Justify(int format) {
  // The mask strips the other format bits, such as LVCFMT_IMAGE, which would otherwise keep a
  // right-aligned column from matching its case.
  switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
  }
}

void DrawOwnerRows(HWND hwnd, const Window& w, State& s, HDC dc, const RECT& update) {
  RECT client{};
  GetClientRect(hwnd, &client);
  for (int index = s.topIndex; index < Count(s); ++index) {
    RECT bounds{};
    // Rows run downwards from topIndex, so the first one starting at or below the client area's
    // bottom ends the loop.
    if (!ItemRect(hwnd, index, LVIR_BOUNDS, &bounds) || bounds.top >= client.bottom) break;
    RECT overlap{};
    if (!IntersectRect(&overlap, &bounds, &update)) continue;
    // This reference into s.items is used only up to the send, since the parent's handler may
    // change the list.
    const ItemPtr& item = s.items[static_cast<size_t>(index)];
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTVIEW;
    dis.CtlID = static_cast<UINT>(w.id);
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = ODA_DRAWENTIRE;
    // Focus is reported only while the control has it; selection is reported either way.
    dis.itemState = ((item->state & LVIS_SELECTED) ? ODS_SELECTED : 0u) |
                    ((item->state & LVIS_FOCUSED) && s.hasFocus ? ODS_FOCUS : 0u) |
                    ((w.style & WS_DISABLED) ? ODS_DISABLED : 0u);
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = bounds;
    dis.itemData = static_cast<ULONG_PTR>(item->data);
    // The send returns after the parent has handled the message, so dis can live on the stack.
    SendMessageA(w.parent, WM_DRAWITEM, static_cast<WPARAM>(w.id), reinterpret_cast<LPARAM>(&dis));
    if (!IsWindow(hwnd)) return;
  }
}

void DrawText(HDC dc, const std::string& text, RECT rect, UINT format) {
  // A column narrower than its padding gives an inverted rectangle: one from 100 to 110 becomes a
  // cell from 106 to 104, and nothing is drawn.
  if (text.empty() || rect.right <= rect.left) return;
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect,
            format | DT_NOPREFIX | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
}

void DrawItem(HWND hwnd, const Window& w, State& s, HDC dc, int index, const RECT& update) {
  RECT bounds{};
  if (!ItemRect(hwnd, index, LVIR_BOUNDS, &bounds)) return;
  RECT overlap{};
  if (!IntersectRect(&overlap, &bounds, &update)) return;
  ItemPtr item = s.items[static_cast<size_t>(index)];
  DWORD view = ViewOf(w);
  // A selected item loses its highlight while the focus is elsewhere, unless LVS_SHOWSELALWAYS is
  // set.
  bool highlight = (item->state & LVIS_SELECTED) && (s.hasFocus || (w.style & LVS_SHOWSELALWAYS));
  RECT icon{};
  RECT label{};
  ItemRect(hwnd, index, LVIR_ICON, &icon);
  ItemRect(hwnd, index, LVIR_LABEL, &label);
  RECT area = label;
  // With full-row selection the fill still starts at the label, so the icon to its left isn't
  // covered.
  if (view == LVS_REPORT && (s.exStyle & LVS_EX_FULLROWSELECT)) area = {label.left, bounds.top, bounds.right,
                                                                        bounds.bottom};
  COLORREF text = highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : s.textColor;
  if (highlight) {
    FillRect(dc, &area, GetSysColorBrush(COLOR_HIGHLIGHT));
  } else if (s.textBackground != CLR_NONE) {
    SolidBrush background(s.textBackground);
    FillRect(dc, &area, background.get());
  }
  // The state image number sits in bits 12 to 15 and counts from 1, with 0 for none: state 0x2000
  // gives 2, which draws image 1 of the list.
  UINT stateImage = (item->state & LVIS_STATEIMAGEMASK) >> 12;
  if (s.stateImages && stateImage > 0) {
    SIZE size = ImageListSize(s.stateImages);
    int x = icon.left - static_cast<int>(size.cx);
    ImageList_Draw(s.stateImages, static_cast<int>(stateImage) - 1, dc, x, icon.top, ILD_NORMAL);
  }
  HIMAGELIST images = view == LVS_ICON ? s.normalImages : s.smallImages;
  int image = ItemImage(hwnd, index);
  if (images && image >= 0 && icon.right > icon.left) {
    ImageList_Draw(images, image, dc, icon.left, icon.top, highlight ? ILD_SELECTED : ILD_NORMAL);
  }
  SetTextColor(dc, text);
  // Opaque text would paint its own background over the highlight.
  SetBkMode(dc, TRANSPARENT);
  RECT first = label;
  InflateRect(&first, -2, 0);
  if (view == LVS_ICON) {
    std::string t = ItemText(hwnd, index, 0);
    if (!t.empty()) {
      DrawTextA(dc, t.c_str(), static_cast<int>(t.size()), &first, DT_CENTER | DT_NOPREFIX | DT_WORDBREAK);
    }
  } else {
    DrawText(dc, ItemText(hwnd, index, 0), first, DT_LEFT);
  }
  if (view == LVS_REPORT) {
    std::vector<Span> spans = ColumnSpans(hwnd, s);
    // Column 0 is the label drawn above. The loop stops at the shorter of spans and columns, so
    // neither is read past its end.
    for (size_t c = 1; c < spans.size() && c < s.columns.size(); ++c) {
      RECT cell{spans[c].left + 6, bounds.top, spans[c].right - 6, bounds.bottom};
      DrawText(dc, ItemText(hwnd, index, static_cast<int>(c)), cell, Justify(s.columns[c].format));
    }
  }
  // DrawFocusRect inverts pixels, so it comes after the fills and texts that would cover it.
  if ((item->state & LVIS_FOCUSED) && s.hasFocus) DrawFocusRect(dc, &area);
}

void DrawGridLines(HWND hwnd, State& s, HDC dc) {
  RECT client{};
  GetClientRect(hwnd, &client);
  int top = HeaderHeight(hwnd, s);
  // At least 1, because a height of 0 would keep the loop over y from ending.
  int height = std::max(1, RowHeight(s));
  HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  for (const Span& span : ColumnSpans(hwnd, s)) {
    MoveToEx(dc, span.right - 1, top, nullptr);
    LineTo(dc, span.right - 1, client.bottom);
  }
  // Each line takes the last pixel row of its item: with top 20 and height 17 they fall at 36, 53,
  // 70 and so on.
  for (int y = top + height - 1; y < client.bottom; y += height) {
    MoveToEx(dc, 0, y, nullptr);
    LineTo(dc, client.right, y);
  }
  SelectObject(dc, pen);
}

}  // namespace

void EraseBackground(HWND hwnd, HDC dc) {
  WindowPtr w = Find(hwnd);
  if (!w || !dc) return;
  State* s = StateOf(w);
  if (s->background == CLR_NONE) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  SolidBrush background(s->background);
  FillRect(dc, &client, background.get());
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  WindowPtr w = Find(hwnd);
  State* s = w ? StateOf(w) : nullptr;
  // Even with redraw off, BeginPaint and EndPaint must run as a pair: they validate the update
  // region, without which WM_PAINT would keep coming.
  if (!s || !s->redraw) {
    EndPaint(hwnd, &ps);
    return;
  }
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s->font));
  if (ViewOf(*w) == LVS_REPORT && (w->style & LVS_OWNERDRAWFIXED)) {
    if (w->IsChild()) DrawOwnerRows(hwnd, *w, *s, dc, ps.rcPaint);
  } else {
    RECT client{};
    GetClientRect(hwnd, &client);
    int first = ViewOf(*w) == LVS_REPORT ? s->topIndex : 0;
    for (int index = first; index < Count(*s) && IsWindow(hwnd); ++index) {
      RECT bounds{};
      ItemRect(hwnd, index, LVIR_BOUNDS, &bounds);
      // Only the report view can stop early, as its items are stacked in index order; in the other
      // views DrawItem sorts out what lies outside the update rectangle.
      if (ViewOf(*w) == LVS_REPORT && bounds.top >= client.bottom) break;
      DrawItem(hwnd, *w, *s, dc, index, ps.rcPaint);
    }
  }
  if (IsWindow(hwnd) && ViewOf(*w) == LVS_REPORT && (s->exStyle & LVS_EX_GRIDLINES)) DrawGridLines(hwnd, *s, dc);
  if (IsWindow(hwnd)) {
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
  }
}

HIMAGELIST CreateDragImage(HWND hwnd, int index, POINT* position) {
  WindowPtr w = Find(hwnd);
  if (!w) return nullptr;
  State* s = StateOf(w);
  RECT bounds{};
  if (!ItemRect(hwnd, index, LVIR_BOUNDS, &bounds)) return nullptr;
  if (position) *position = {bounds.left, bounds.top};
  HIMAGELIST images = ViewOf(*w) == LVS_ICON ? s->normalImages : s->smallImages;
  std::string text = ItemText(hwnd, index, 0);
  int image = ItemImage(hwnd, index);
  // The taller of row and image decides: a 17-pixel row with a 32-pixel image gives 32.
  int height = std::max<int>(RowHeight(*s), static_cast<int>(ImageListSize(images).cy));
  return MakeItemDragImage(images, image, text, s->font, height);
}

}  // namespace qor::win::user::listview
