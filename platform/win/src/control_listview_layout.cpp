// The list view's geometry: row heights, item and sub-item rectangles, hit tests, scrolling and the header's place.
#include <algorithm>

#include "control_common.h"
#include "control_listview_internal.h"
#include "win/control_scrollbar.h"
#include "win/rect.h"

namespace qor::win::user::listview {
namespace {

// Works out where things sit in the list view and keeps the scroll position within the content.
// PartsOf is the centre: it turns an index into rectangles in client coordinates, already shifted
// by the scroll position, and hit tests, item rectangles and invalidation build on it. Report view
// scrolls down in whole rows through topIndex, icon views in pixels through scrollY, and scrollX
// counts pixels in every view. Code that scrolls changes these values first and then calls
// ClampScroll, which limits them and updates the bars; LayoutHeader must follow when scrollX
// changed, because it places the header by the limited value.
constexpr int kHorizontalLine = 8;
// Leaves room for a label below small icons: a 32 pixel icon would give 64, so the cell becomes 75
// wide.
constexpr int kIconCellMinWidth = 75;

RECT Client(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return client;
}

// Without an image list the icon still takes 32 by 32 pixels, so the grid keeps a usable cell
// size.
SIZE IconSize(const State& s) {
  SIZE size = ImageListSize(s.normalImages);
  return size.cx > 0 ? size : SIZE{32, 32};
}

// The same fallback for small icons, with 16 by 16 pixels.
SIZE SmallIconSize(const State& s) {
  SIZE size = ImageListSize(s.smallImages);
  return size.cx > 0 ? size : SIZE{16, 16};
}

struct Cell {
  int width;
  int height;
};

// The cell every item of an icon or list view takes.
Cell CellOf(HWND hwnd, State& s, DWORD view) {
  if (view == LVS_ICON) {
    SIZE icon = IconSize(s);
    // The height holds the icon, two lines of text and 6 pixels of spacing: an icon of 32 and a
    // font height of 13 give 64.
    return {std::max(static_cast<int>(icon.cx) + 32, kIconCellMinWidth),
            static_cast<int>(icon.cy) + 2 * s.fontHeight + 6};
  }
  if (view == LVS_LIST) return {std::max(1, GetColumnWidth(hwnd, 0)), RowHeight(s)};
  SIZE small = SmallIconSize(s);
  int state = static_cast<int>(ImageListSize(s.stateImages).cx);
  // All cells are as wide as the widest label needs: without state images, 16 + 2 + 60 + 10 gives
  // 88.
  return {state + static_cast<int>(small.cx) + 2 + LabelWidth(hwnd, s) + 10, RowHeight(s)};
}

// An item's rectangles in client coordinates. In report view the state and icon parts have no
// width when their image list is missing.
struct Parts {
  RECT bounds;
  RECT state;
  RECT icon;
  RECT label;
};

// The parts of an item; false for an index outside the list.
bool PartsOf(HWND hwnd, int index, Parts* parts) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  ItemPtr item = ItemAt(*s, index);
  if (!item) return false;
  DWORD view = ViewOf(*w);
  RECT client = Client(hwnd);
  SIZE stateSize = ImageListSize(s->stateImages);
  if (view == LVS_REPORT) {
    int height = RowHeight(*s);
    // With a header of 20, rows of 16 and topIndex 10, item 12 starts at 20 + 2 * 16 = 52. Items
    // above topIndex get a place above the header's lower edge.
    int top = HeaderHeight(hwnd, *s) + (index - s->topIndex) * height;
    int bottom = top + height;
    std::vector<Span> spans = ColumnSpans(hwnd, *s);
    // Without columns the item has an empty span at the scrolled left edge.
    Span first = spans.empty() ? Span{-s->scrollX, -s->scrollX} : spans[0];
    // The indent counts in widths of a small image, and a negative one counts as 0.
    int x = first.left + std::max(0, item->indent) * static_cast<int>(ImageListSize(s->smallImages).cx);
    parts->bounds = {-s->scrollX, top, -s->scrollX + TotalColumnWidth(spans), bottom};
    parts->state = {x, top, x, bottom};
    // x moves right past each image that exists; what is left of the first column belongs to the
    // label.
    if (s->stateImages) {
      parts->state.right = x + static_cast<int>(stateSize.cx);
      x = parts->state.right;
    }
    parts->icon = {x, top, x, bottom};
    if (s->smallImages) {
      parts->icon.right = x + static_cast<int>(ImageListSize(s->smallImages).cx);
      x = parts->icon.right;
    }
    // In a column narrower than its images the label shrinks to no width instead of turning inside
    // out.
    parts->label = {x, top, std::max(x, first.right), bottom};
    return true;
  }
  Cell cell = CellOf(hwnd, *s, view);
  int left = 0;
  int top = 0;
  if (view == LVS_LIST) {
    // A list view fills columns from top to bottom: with 10 rows, item 23 stands in column 2, row
    // 3. At least one row is assumed, so the divisions below hold in a very low window.
    int rows = std::max(1, static_cast<int>(client.bottom) / cell.height);
    left = (index / rows) * cell.width - s->scrollX;
    top = (index % rows) * cell.height;
  } else {
    // Icon views fill rows from left to right: with 4 items in a row, item 9 stands in row 2,
    // column 1.
    int perRow = std::max(1, static_cast<int>(client.right) / cell.width);
    left = (index % perRow) * cell.width - s->scrollX;
    top = (index / perRow) * cell.height - s->scrollY;
  }
  parts->bounds = {left, top, left + cell.width, top + cell.height};
  if (view == LVS_ICON) {
    SIZE icon = IconSize(*s);
    // The icon is centred in its cell; the state image stands to its left, level with its lower
    // edge.
    int iconLeft = left + (cell.width - static_cast<int>(icon.cx)) / 2;
    parts->icon = {iconLeft, top + 2, iconLeft + static_cast<int>(icon.cx), top + 2 + static_cast<int>(icon.cy)};
    parts->state = {iconLeft - static_cast<int>(stateSize.cx), parts->icon.bottom - static_cast<int>(stateSize.cy),
                    iconLeft, parts->icon.bottom};
    parts->label = {left, parts->icon.bottom + 2, left + cell.width, top + cell.height};
    return true;
  }
  int x = left;
  parts->state = {x, top, x + static_cast<int>(stateSize.cx), top + cell.height};
  x = parts->state.right;
  SIZE small = SmallIconSize(*s);
  parts->icon = {x, top, x + static_cast<int>(small.cx), top + cell.height};
  parts->label = {parts->icon.right + 2, top, left + cell.width, top + cell.height};
  return true;
}

// The content's size in pixels along one axis. It is 0 vertically for report view, which scrolls
// by rows, and for list view, which grows sideways only.
int ContentExtent(HWND hwnd, State& s, DWORD view, bool horizontal) {
  if (view == LVS_REPORT) return horizontal ? TotalColumnWidth(ColumnSpans(hwnd, s)) : 0;
  RECT client = Client(hwnd);
  Cell cell = CellOf(hwnd, s, view);
  int count = Count(s);
  if (view == LVS_LIST) {
    int rows = std::max(1, static_cast<int>(client.bottom) / cell.height);
    // The division rounds up, so a partly filled column counts: 23 items at 10 rows take 3
    // columns.
    return horizontal ? ((count + rows - 1) / rows) * cell.width : 0;
  }
  int perRow = std::max(1, static_cast<int>(client.right) / cell.width);
  return horizontal ? perRow * cell.width : ((count + perRow - 1) / perRow) * cell.height;
}

void SetBar(HWND hwnd, int bar, int extent, int page, int position) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // The range includes nMax, hence the minus one: 20 rows with a page of 11 give nMax 19 and a
  // last position of 9. An extent that fits in the page hides the bar.
  info.nMax = std::max(0, extent - 1);
  info.nPage = static_cast<UINT>(std::max(1, page));
  info.nPos = position;
  SetScrollInfo(hwnd, bar, &info, TRUE);
}

// The window's scroll bars as the content needs them: rows (report view) or pixels. Showing or hiding a bar
// changes the client area, which changes what fits; a few rounds settle it.
void UpdateScrollBars(HWND hwnd, State& s) {
  WindowPtr w = Find(hwnd);
  // Setting a bar can resize the client area, and handling that can lead back here; updatingBars
  // stops the nested call.
  if (!w || (w->style & LVS_NOSCROLL) || s.updatingBars) return;
  s.updatingBars = true;
  DWORD view = ViewOf(*w);
  for (int round = 0; round < 3; ++round) {
    RECT before = Client(hwnd);
    if (view == LVS_REPORT) {
      SetBar(hwnd, SB_VERT, Count(s), std::max(1, CountPerPage(hwnd, s)), s.topIndex);
    } else {
      int height = view == LVS_LIST ? 0 : ContentExtent(hwnd, s, view, false);
      SetBar(hwnd, SB_VERT, height, static_cast<int>(before.bottom), s.scrollY);
    }
    // Read again, because the vertical bar may just have changed the width that the horizontal bar
    // needs as its page.
    RECT middle = Client(hwnd);
    SetBar(hwnd, SB_HORZ, ContentExtent(hwnd, s, view, true), static_cast<int>(middle.right), s.scrollX);
    RECT after = Client(hwnd);
    if (EqualRect(&before, &after)) break;
    // The client area changed: keep the positions within it and place the header again.
    int per = std::max(1, CountPerPage(hwnd, s));
    if (view == LVS_REPORT) s.topIndex = std::clamp(s.topIndex, 0, std::max(0, Count(s) - per));
    int width = ContentExtent(hwnd, s, view, true);
    s.scrollX = std::clamp(s.scrollX, 0, std::max(0, width - static_cast<int>(after.right)));
    LayoutHeader(hwnd);
  }
  s.updatingBars = false;
}

}  // namespace

// A height given by the parent for owner-drawn rows wins. Otherwise the row fits the tallest of
// the text plus 2 pixels, the small images and the state images.
int RowHeight(const State& s) {
  if (s.measuredHeight > 0) return s.measuredHeight;
  int height = s.fontHeight + 2;
  height = std::max(height, static_cast<int>(ImageListSize(s.smallImages).cy));
  height = std::max(height, static_cast<int>(ImageListSize(s.stateImages).cy));
  return height;
}

// Goes by the header's own visible flag, so LayoutHeader must have shown or hidden it before the
// rows are placed.
int HeaderHeight(HWND hwnd, const State& s) {
  WindowPtr w = Find(hwnd);
  if (!w || ViewOf(*w) != LVS_REPORT || !s.header) return 0;
  WindowPtr header = Find(s.header);
  if (!header || !(header->style & WS_VISIBLE)) return 0;
  return header->Height();
}

// Gives one span for each column, by column index and not by the order on screen, so callers index
// the result directly. The header's positions are unscrolled, so scrollX is taken off.
std::vector<Span> ColumnSpans(HWND, const State& s) {
  std::vector<Span> spans;
  spans.reserve(s.columns.size());
  for (size_t i = 0; i < s.columns.size(); ++i) {
    RECT r{};
    // A column the header can't answer for still gets a span, of no width, which keeps the indexes
    // in step.
    if (!s.header || !SendMessageA(s.header, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r))) r = {0, 0, 0, 0};
    spans.push_back({static_cast<int>(r.left) - s.scrollX, static_cast<int>(r.right) - s.scrollX});
  }
  return spans;
}

int TotalColumnWidth(const std::vector<Span>& spans) {
  int total = 0;
  for (const Span& span : spans) total += span.right - span.left;
  return total;
}

bool ItemRect(HWND hwnd, int index, int code, RECT* rect) {
  Parts parts{};
  if (!rect || !PartsOf(hwnd, index, &parts)) return false;
  WindowPtr w = Find(hwnd);
  switch (code) {
    case LVIR_BOUNDS: *rect = parts.bounds; return true;
    case LVIR_ICON: *rect = parts.icon; return true;
    case LVIR_LABEL: *rect = parts.label; return true;
    case LVIR_SELECTBOUNDS:
      // With full-row selection the whole row counts; otherwise just icon and label do, without
      // the state image.
      if (w && ViewOf(*w) == LVS_REPORT && (StateOf(w)->exStyle & LVS_EX_FULLROWSELECT)) {
        *rect = parts.bounds;
      } else {
        UnionRect(rect, &parts.icon, &parts.label);
        // UnionRect gives an all-zero rectangle when both parts are empty; taking the label keeps
        // the position.
        if (parts.icon.left == parts.icon.right) *rect = parts.label;
      }
      return true;
    default: return false;
  }
}

bool SubItemRect(HWND hwnd, int index, int column, int code, RECT* rect) {
  WindowPtr w = Find(hwnd);
  if (!w || !rect) return false;
  State* s = StateOf(w);
  if (column == 0) return ItemRect(hwnd, index, code, rect);
  // Only report view has sub-items, so other views fail for a column above 0.
  if (ViewOf(*w) != LVS_REPORT || column < 0 || column >= ColumnCount(*s)) return false;
  Parts parts{};
  if (!PartsOf(hwnd, index, &parts)) return false;
  std::vector<Span> spans = ColumnSpans(hwnd, *s);
  Span span = spans[static_cast<size_t>(column)];
  *rect = {span.left, parts.bounds.top, span.right, parts.bounds.bottom};
  if (code == LVIR_ICON) rect->right = rect->left;  // sub-items have no images here
  // The rectangle is already written at this point; for other codes the result is false and it has
  // no meaning.
  return code == LVIR_BOUNDS || code == LVIR_ICON || code == LVIR_LABEL;
}

// Returns the item and writes the same answer into info. The fields are reset first, so a miss
// leaves iItem at -1.
int HitTest(HWND hwnd, LVHITTESTINFO* info, bool subItems) {
  WindowPtr w = Find(hwnd);
  if (!w || !info) return -1;
  State* s = StateOf(w);
  RECT client = Client(hwnd);
  POINT pt = info->pt;
  info->iItem = -1;
  info->iSubItem = subItems ? -1 : 0;
  info->flags = 0;
  if (pt.y < client.top) info->flags |= LVHT_ABOVE;
  if (pt.y >= client.bottom) info->flags |= LVHT_BELOW;
  if (pt.x < client.left) info->flags |= LVHT_TOLEFT;
  if (pt.x >= client.right) info->flags |= LVHT_TORIGHT;
  // A point outside the client area reports its directions, possibly two at once, such as above
  // and to the left.
  if (info->flags) return -1;
  info->flags = LVHT_NOWHERE;
  int found = -1;
  DWORD view = ViewOf(*w);
  if (view == LVS_REPORT) {
    int header = HeaderHeight(hwnd, *s);
    int height = std::max(1, RowHeight(*s));
    if (pt.y >= header) {
      // The reverse of the row placement in PartsOf: y 52 with a header of 20, rows of 16 and
      // topIndex 10 gives 10 + 32 / 16 = 12.
      int row = s->topIndex + (pt.y - header) / height;
      if (row < Count(*s)) found = row;
    }
  } else {
    // The other views are searched item by item, and the first one whose bounds hold the point
    // wins.
    for (int i = 0; i < Count(*s); ++i) {
      Parts parts{};
      if (PartsOf(hwnd, i, &parts) && PtInRect(&parts.bounds, pt)) {
        found = i;
        break;
      }
    }
  }
  if (found < 0) return -1;
  Parts parts{};
  PartsOf(hwnd, found, &parts);
  // The space right of the last column belongs to no item; the flags stay at LVHT_NOWHERE.
  if (view == LVS_REPORT && (pt.x < parts.bounds.left || pt.x >= parts.bounds.right)) return -1;
  UINT part = 0;
  if (s->stateImages && PtInRect(&parts.state, pt)) {
    part = LVHT_ONITEMSTATEICON;
  } else if (PtInRect(&parts.icon, pt)) {
    part = LVHT_ONITEMICON;
  } else if (PtInRect(&parts.label, pt) || view == LVS_REPORT) {
    // In report view the rest of the row counts as label, sub-items included.
    part = LVHT_ONITEMLABEL;
  }
  // In the other views a point in the cell but between its parts hits nothing.
  if (!part) return -1;
  info->flags = part;
  info->iItem = found;
  if (subItems) {
    // Stays 0 when no span holds the point, as in views without columns.
    info->iSubItem = 0;
    if (view == LVS_REPORT) {
      std::vector<Span> spans = ColumnSpans(hwnd, *s);
      for (size_t c = 0; c < spans.size(); ++c) {
        if (pt.x >= spans[c].left && pt.x < spans[c].right) info->iSubItem = static_cast<int>(c);
      }
    }
  }
  return found;
}

// Without full-row selection only column 0 of a report row selects. The hit must come from HitTest
// with subItems set, because without it iSubItem is 0 for every column.
bool HitSelects(HWND hwnd, const LVHITTESTINFO& hit) {
  WindowPtr w = Find(hwnd);
  if (!w || hit.iItem < 0) return false;
  if (ViewOf(*w) != LVS_REPORT) return true;
  return (StateOf(w)->exStyle & LVS_EX_FULLROWSELECT) || hit.iSubItem == 0;
}

int CountPerPage(HWND hwnd, const State& s) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  RECT client = Client(hwnd);
  switch (ViewOf(*w)) {
    case LVS_REPORT:
      // Counts only rows that fit completely: a client height of 200 with a header of 20 and rows
      // of 16 gives 11. The result can be 0, so callers that scroll by it raise it to 1.
      return std::max(0, (static_cast<int>(client.bottom) - HeaderHeight(hwnd, s)) / std::max(1, RowHeight(s)));
    case LVS_LIST: {
      int rows = std::max(1, static_cast<int>(client.bottom) / std::max(1, RowHeight(s)));
      int width = std::max(1, GetColumnWidth(hwnd, 0));
      // Whole columns only, but at least one.
      return rows * std::max(1, static_cast<int>(client.right) / width);
    }
    default: return Count(s);
  }
}

// The number of items before the layout wraps: a column's rows in list view, a row's items in the
// icon views, and 1 in report view.
int ItemsPerLine(HWND hwnd, const State& s) {
  WindowPtr w = Find(hwnd);
  if (!w) return 1;
  DWORD view = ViewOf(*w);
  if (view == LVS_REPORT) return 1;
  RECT client = Client(hwnd);
  Cell cell = CellOf(hwnd, *StateOf(w), view);
  if (view == LVS_LIST) return std::max(1, static_cast<int>(client.bottom) / std::max(1, cell.height));
  return std::max(1, static_cast<int>(client.right) / std::max(1, cell.width));
}

// Must run after changes to the item count, the widths or the scroll position. It moves the header
// only if the bars changed the client area, so code that alters scrollX calls LayoutHeader as
// well.
void ClampScroll(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  State* s = StateOf(w);
  DWORD view = ViewOf(*w);
  RECT client = Client(hwnd);
  if (view == LVS_REPORT) {
    int per = std::max(1, CountPerPage(hwnd, *s));
    // The last page stays full: 20 rows at 11 to a page allow a topIndex of at most 9. With fewer
    // rows than a page it is 0.
    s->topIndex = std::clamp(s->topIndex, 0, std::max(0, Count(*s) - per));
    s->scrollY = 0;
  } else {
    s->topIndex = 0;
    int height = ContentExtent(hwnd, *s, view, false);
    // List view has a height of 0 here, which forces scrollY to 0.
    s->scrollY = std::clamp(s->scrollY, 0, std::max(0, height - static_cast<int>(client.bottom)));
  }
  int width = ContentExtent(hwnd, *s, view, true);
  s->scrollX = std::clamp(s->scrollX, 0, std::max(0, width - static_cast<int>(client.right)));
  // Comes last, since the bars take their positions from the values limited above.
  UpdateScrollBars(hwnd, *s);
}

int TopIndex(HWND hwnd, const State& s) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  switch (ViewOf(*w)) {
    case LVS_REPORT: return s.topIndex;
    case LVS_LIST: {
      int width = std::max(1, GetColumnWidth(hwnd, 0));
      // Counts the columns scrolled out completely: scrollX 200 at a width of 88 is 2, which with
      // 10 rows makes item 20 the top one.
      return std::min(Count(s), (s.scrollX / width) * ItemsPerLine(hwnd, s));
    }
    default: return 0;
  }
}

bool EnsureVisible(HWND hwnd, int index, bool partialOk) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  if (index < 0 || index >= Count(*s)) return false;
  DWORD view = ViewOf(*w);
  if (view == LVS_REPORT) {
    // Report view moves by whole rows and doesn't look at partialOk.
    int per = std::max(1, CountPerPage(hwnd, *s));
    if (index < s->topIndex) {
      s->topIndex = index;
    } else if (index >= s->topIndex + per) {
      // Puts the item on the last full row: index 25 at 11 to a page gives topIndex 15.
      s->topIndex = index - per + 1;
    }
  } else {
    Parts parts{};
    PartsOf(hwnd, index, &parts);
    RECT client = Client(hwnd);
    RECT b = parts.bounds;
    // With partialOk an overlap of one pixel is enough; otherwise the whole cell must lie inside
    // the client area.
    bool inside = partialOk ? (b.right > 0 && b.left < client.right && b.bottom > 0 && b.top < client.bottom)
                            : (b.left >= 0 && b.right <= client.right && b.top >= 0 && b.bottom <= client.bottom);
    if (!inside) {
      if (b.left < 0) s->scrollX += b.left;
      if (b.right > client.right) s->scrollX += std::min<int>(b.right - client.right, b.left);
      if (b.top < 0) s->scrollY += b.top;
      if (b.bottom > client.bottom) s->scrollY += std::min<int>(b.bottom - client.bottom, b.top);
    }
  }
  ClampScroll(hwnd);
  LayoutHeader(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

bool Scroll(HWND hwnd, int dx, int dy) {
  WindowPtr w = Find(hwnd);
  if (!w) return false;
  State* s = StateOf(w);
  DWORD view = ViewOf(*w);
  if (view == LVS_REPORT) {
    int height = std::max(1, RowHeight(*s));
    // dy comes in pixels and is turned into rows: with rows of 16, 40 moves two rows. A smaller
    // amount such as 5 still moves one, so that a request isn't lost. List view ignores dy.
    int rows = dy / height;
    if (rows == 0 && dy != 0) rows = dy > 0 ? 1 : -1;
    s->topIndex += rows;
  } else if (view != LVS_LIST) {
    s->scrollY += dy;
  }
  s->scrollX += dx;
  ClampScroll(hwnd);
  LayoutHeader(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

void VScroll(HWND hwnd, WORD code, int position) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  State* s = StateOf(w);
  bool report = ViewOf(*w) == LVS_REPORT;
  int line = report ? 1 : RowHeight(*s);
  int page = report ? std::max(1, CountPerPage(hwnd, *s)) : static_cast<int>(Client(hwnd).bottom);
  // One reference serves both units, rows in report view and pixels elsewhere. The thumb position
  // arrives in the unit that UpdateScrollBars gave the bar.
  int& value = report ? s->topIndex : s->scrollY;
  switch (code) {
    case SB_LINEUP: value -= line; break;
    case SB_LINEDOWN: value += line; break;
    case SB_PAGEUP: value -= page; break;
    case SB_PAGEDOWN: value += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: value = position; break;
    case SB_TOP: value = 0; break;
    // A value beyond any real content; ClampScroll brings it back to the last position.
    case SB_BOTTOM: value = 0x3FFFFFFF; break;
    default: return;
  }
  ClampScroll(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The SB_LINEUP family has the same values as the codes for left and right. The header is laid out
// after ClampScroll, since it needs the limited scrollX.
void HScroll(HWND hwnd, WORD code, int position) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  State* s = StateOf(w);
  switch (code) {
    case SB_LINEUP: s->scrollX -= kHorizontalLine; break;
    case SB_LINEDOWN: s->scrollX += kHorizontalLine; break;
    case SB_PAGEUP: s->scrollX -= static_cast<int>(Client(hwnd).right); break;
    case SB_PAGEDOWN: s->scrollX += static_cast<int>(Client(hwnd).right); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: s->scrollX = position; break;
    case SB_TOP: s->scrollX = 0; break;
    case SB_BOTTOM: s->scrollX = 0x3FFFFFFF; break;
    default: return;
  }
  ClampScroll(hwnd);
  LayoutHeader(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void LayoutHeader(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  State* s = StateOf(w);
  if (!s->header || !IsWindow(s->header)) return;
  bool show = ViewOf(*w) == LVS_REPORT && !(w->style & LVS_NOCOLUMNHEADER);
  // The header is hidden and not destroyed, because it still holds the column widths.
  if (!show) {
    SetWindowPos(s->header, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                                                     SWP_HIDEWINDOW);
    return;
  }
  RECT area = Client(hwnd);
  WINDOWPOS pos{};
  HDLAYOUT layout{&area, &pos};
  // The header fills pos with the place it wants within the given area.
  SendMessageA(s->header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  // Shifted left by scrollX and widened by as much, so the right edge stays put: at scrollX 50 a
  // header of 300 runs from -50 to 300.
  SetWindowPos(s->header, nullptr, pos.x - s->scrollX, pos.y, pos.cx + s->scrollX, pos.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The rectangle around all items in client coordinates, so it moves with scrolling. An empty list
// gives a zero rectangle and still succeeds.
bool ViewRect(HWND hwnd, RECT* rect) {
  WindowPtr w = Find(hwnd);
  if (!w || !rect) return false;
  State* s = StateOf(w);
  *rect = {0, 0, 0, 0};
  for (int i = 0; i < Count(*s); ++i) {
    Parts parts{};
    if (!PartsOf(hwnd, i, &parts)) continue;
    if (i == 0) {
      *rect = parts.bounds;
    } else {
      UnionRect(rect, rect, &parts.bounds);
    }
  }
  return true;
}

void InvalidateItem(HWND hwnd, int index) { InvalidateItem(hwnd, Find(hwnd), index); }

void InvalidateItem(HWND hwnd, const WindowPtr& w, int index) {
  // While drawing is off nothing is invalidated: turning it on again invalidates the whole list.
  if (const State* s = w ? StateOf(w) : nullptr; s != nullptr && !s->redraw) return;
  Parts parts{};
  if (!PartsOf(hwnd, index, &parts)) return;
  RECT r = parts.bounds;
  if (w && ViewOf(*w) == LVS_REPORT) {
    // A report row is repainted across the whole client width, including the part right of the
    // columns.
    r.left = 0;
    r.right = std::max<LONG>(r.right, Client(hwnd).right);
  }
  InvalidateRect(hwnd, &r, TRUE);
}

int LabelWidth(HWND, State& s) {
  // The width is kept until something sets labelWidth back to -1; an empty list keeps 0.
  if (s.labelWidth >= 0) return s.labelWidth;
  int widest = 0;
  for (const ItemPtr& item : s.items) {
    // Callback texts are left out, so measuring sends no notifications and layout code can call
    // this freely.
    if (!item->texts[0].callback) widest = std::max(widest, TextWidth(s.font, item->texts[0].text));
  }
  s.labelWidth = widest;
  return widest;
}

void MeasureOwnerDrawnRows(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w || ViewOf(*w) != LVS_REPORT || !(w->style & LVS_OWNERDRAWFIXED) || !w->IsChild()) return;
  State* s = StateOf(w);
  // Cleared first, so that RowHeight gives the standard height and not the parent's previous
  // answer.
  s->measuredHeight = 0;
  int standard = RowHeight(*s);
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_LISTVIEW;
  measure.CtlID = static_cast<UINT>(w->id);
  measure.itemHeight = static_cast<UINT>(standard);
  SendMessageA(w->parent, WM_MEASUREITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&measure));
  // Only a different, positive height is kept. Otherwise measuredHeight stays 0 and the rows go on
  // following the font and images.
  if (static_cast<int>(measure.itemHeight) != standard && measure.itemHeight > 0) {
    s->measuredHeight = static_cast<int>(measure.itemHeight);
  }
}

}  // namespace qor::win::user::listview
