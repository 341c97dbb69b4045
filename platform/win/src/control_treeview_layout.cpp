// The tree view's geometry (rows, the parts of an item, hit tests, scrolling) and its painting.
#include <algorithm>

#include "control_common.h"
#include "control_treeview_internal.h"
#include "win/control_scrollbar.h"
#include "win/gdi.h"
#include "win/gdi_objects.h"
#include "win/gdi_window.h"
#include "win/imagelist.h"
#include "win/rect.h"

namespace qor::win::user::treeview {
namespace {

// Added only when there is a normal image list, so without images the label starts right after the
// state image.
constexpr int kImageGap = 3;
// Total for both sides: a text 40 wide gets a label 46 wide, and Paint insets the text by 3 on
// each side.
constexpr int kLabelPadding = 6;

RECT Client(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return client;
}

// The x positions where the parts of a row end, from left to right. ItemRect, HitTest and Paint
// all take them from here, so what is clicked matches what is drawn. A part that is absent has
// zero width.
struct Parts {
  int indentEnd;    // the indent area ends here; its last step holds the button
  int buttonLeft;   // == indentEnd when the item has no button place
  int stateRight;   // the state image from indentEnd to here
  int imageRight;   // the image from stateRight to here
  int labelRight;   // the label from imageRight to here
};

// For example, with two steps of indent 19, no state images, normal images 16 wide and text 40
// wide: the button place is 19 to 38, the image part ends at 57 and the label at 103.
Parts PartsOf(HWND hwnd, const Window& w, const State& s, const Node* node) {
  int steps = Depth(node) + ((w.style & TVS_LINESATROOT) ? 1 : 0);
  Parts p{};
  p.indentEnd = steps * s.indent;
  p.buttonLeft = steps > 0 ? p.indentEnd - s.indent : p.indentEnd;
  p.stateRight = p.indentEnd + (s.stateImages ? static_cast<int>(ImageListSize(s.stateImages).cx) : 0);
  p.imageRight = p.stateRight + (s.normalImages ? static_cast<int>(ImageListSize(s.normalImages).cx) + kImageGap : 0);
  // Reading callback text may run a handler that deletes the item, so it is done last and `node`
  // is not touched afterwards. Callers must look the item up again before using their own pointer.
  std::string text = node->textCallback ? ItemText(hwnd, node->handle) : node->text;
  p.labelRight = p.imageRight + TextWidth(s.font, text) + kLabelPadding;
  return p;
}

// Answers -1 for an item not in the list, that is, one hidden in a collapsed branch.
int IndexIn(const std::vector<Node*>& visible, const Node* node) {
  auto at = std::find(visible.begin(), visible.end(), node);
  return at == visible.end() ? -1 : static_cast<int>(at - visible.begin());
}

}  // namespace

// A height that was set wins outright; otherwise the tallest of font and images decides. Font
// height 13 gives 16, and images 20 high raise that to 20.
int ItemHeight(const State& s) {
  if (s.itemHeight > 0) return s.itemHeight;
  int height = s.fontHeight + 3;
  height = std::max(height, static_cast<int>(ImageListSize(s.normalImages).cy));
  height = std::max(height, static_cast<int>(ImageListSize(s.stateImages).cy));
  return height;
}

int TopIndex(const State& s, const std::vector<Node*>& visible) {
  if (visible.empty()) return 0;
  // The top item, or its nearest visible ancestor when it is hidden in a collapsed branch.
  for (const Node* node = NodeOf(s, s.top); node; node = node->parent) {
    int index = IndexIn(visible, node);
    if (index >= 0) return index;
  }
  // Also reached when no top item is set or its handle no longer names one: the view then starts
  // at the first row.
  return 0;
}

int VisibleCount(HWND hwnd, const State& s) {
  // Counts whole rows only: a client height of 100 with rows of 16 gives 6. The answer may be 0,
  // so callers that page or clamp by it raise it to 1.
  return std::max(0, static_cast<int>(Client(hwnd).bottom) / std::max(1, ItemHeight(s)));
}

bool ItemRect(HWND hwnd, HTREEITEM item, bool textOnly, RECT* rect) {
  WindowPtr w = Find(hwnd);
  if (!w || !rect) return false;
  State* s = StateOf(w);
  Node* node = NodeOf(*s, item);
  if (!node) return false;
  std::vector<Node*> visible = VisibleNodes(*s);
  int index = IndexIn(visible, node);
  if (index < 0) return false;
  int height = ItemHeight(*s);
  // Rows above the view get a negative top: row 2 with top row 5 and height 16 starts at -48.
  // Being scrolled out is no failure; being hidden in a collapsed branch is.
  int top = (index - TopIndex(*s, visible)) * height;
  if (!textOnly) {
    *rect = {0, top, Client(hwnd).right, top + height};
    return true;
  }
  Parts p = PartsOf(hwnd, *w, *s, node);
  *rect = {p.imageRight, top, p.labelRight, top + height};
  return true;
}

HTREEITEM HitTest(HWND hwnd, TVHITTESTINFO* info) {
  WindowPtr w = Find(hwnd);
  if (!w || !info) return nullptr;
  State* s = StateOf(w);
  RECT client = Client(hwnd);
  POINT pt = info->pt;
  info->hItem = nullptr;
  info->flags = 0;
  if (pt.y < client.top) info->flags |= TVHT_ABOVE;
  if (pt.y >= client.bottom) info->flags |= TVHT_BELOW;
  if (pt.x < client.left) info->flags |= TVHT_TOLEFT;
  if (pt.x >= client.right) info->flags |= TVHT_TORIGHT;
  // Outside the client area two flags may be set together, such as above and to the left, and no
  // row is looked up.
  if (info->flags) return nullptr;
  std::vector<Node*> visible = VisibleNodes(*s);
  // With top row 3 and height 16, y = 40 falls in row 3 + 2 = 5.
  int row = TopIndex(*s, visible) + pt.y / std::max(1, ItemHeight(*s));
  if (row >= static_cast<int>(visible.size())) {
    info->flags = TVHT_NOWHERE;
    return nullptr;
  }
  Node* node = visible[static_cast<size_t>(row)];
  HTREEITEM item = node->handle;
  Parts p = PartsOf(hwnd, *w, *s, node);
  if (pt.x < p.indentEnd) {
    // HasChildren may ask the parent, so it comes last and runs only for a point in the button
    // place of a control that has buttons.
    bool button = (w->style & TVS_HASBUTTONS) && pt.x >= p.buttonLeft && HasChildren(hwnd, item);
    info->flags = button ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
  } else if (pt.x < p.stateRight) {
    info->flags = TVHT_ONITEMSTATEICON;
  } else if (pt.x < p.imageRight) {
    info->flags = TVHT_ONITEMICON;
  } else if (pt.x < p.labelRight) {
    info->flags = TVHT_ONITEMLABEL;
  } else {
    info->flags = TVHT_ONITEMRIGHT;
  }
  // Measuring the text or asking about children may have let a handler delete the item; then no
  // handle is given out.
  info->hItem = NodeOf(*s, item) ? item : nullptr;
  return info->hItem;
}

void ScrollTo(HWND hwnd, int topIndex) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  State* s = StateOf(w);
  std::vector<Node*> visible = VisibleNodes(*s);
  int count = static_cast<int>(visible.size());
  // Setting the bar may show or hide it and so change how many rows fit; the top row is then
  // worked out again. The limit on rounds stops a bar that would keep toggling.
  for (int round = 0; round < 3; ++round) {
    int per = std::max(1, VisibleCount(hwnd, *s));
    // The last page stays full: 20 rows with 8 fitting allow a top row of at most 12. When all
    // rows fit, the limit is 0.
    topIndex = std::clamp(topIndex, 0, std::max(0, count - per));
    s->top = count > 0 ? visible[static_cast<size_t>(topIndex)]->handle : nullptr;
    // A call that arrives while the bar is being set, for instance from the resize this causes,
    // stores its top row but leaves the bar alone, which ends the recursion.
    if ((w->style & TVS_NOSCROLL) || s->updatingBar) break;
    // Showing or hiding the bar changes the client area, and with it the rows that fit.
    RECT before = Client(hwnd);
    s->updatingBar = true;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range is inclusive, so 20 rows give 19. With a page of 8 the bar's last position is 19 -
    // 8 + 1 = 12, the same limit as the clamp above.
    info.nMax = std::max(0, count - 1);
    info.nPage = static_cast<UINT>(per);
    info.nPos = topIndex;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    s->updatingBar = false;
    RECT after = Client(hwnd);
    if (EqualRect(&before, &after)) break;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

void Relayout(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  State* s = StateOf(w);
  // TopIndex turns the stored handle into its present row, so the same item stays on top even when
  // rows were added or removed above it.
  ScrollTo(hwnd, TopIndex(*s, VisibleNodes(*s)));
}

void VScroll(HWND hwnd, WORD code, int position) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  State* s = StateOf(w);
  std::vector<Node*> visible = VisibleNodes(*s);
  int top = TopIndex(*s, visible);
  int page = std::max(1, VisibleCount(hwnd, *s));
  switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = position; break;
    case SB_TOP: top = 0; break;
    // Deliberately past the end, as the line and page steps may be too; ScrollTo brings the row
    // back into range.
    case SB_BOTTOM: top = static_cast<int>(visible.size()); break;
    default: return;
  }
  ScrollTo(hwnd, top);
}

void InvalidateItem(HWND hwnd, HTREEITEM item) {
  RECT rect{};
  // An item hidden in a collapsed branch has no rectangle, so nothing is repainted for it.
  if (item && ItemRect(hwnd, item, false, &rect)) InvalidateRect(hwnd, &rect, TRUE);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  WindowPtr w = Find(hwnd);
  State* s = w ? StateOf(w) : nullptr;
  // With redraw off nothing is drawn, but BeginPaint and EndPaint still run, which validates the
  // area so that WM_PAINT does not keep coming.
  if (!s || !s->redraw) {
    EndPaint(hwnd, &ps);
    return;
  }
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s->font));
  SetBkMode(dc, TRANSPARENT);
  RECT client = Client(hwnd);
  // Handles are kept instead of nodes, because asking for text or images during the loop may
  // delete items.
  std::vector<HTREEITEM> rows;
  {
    std::vector<Node*> visible = VisibleNodes(*s);
    for (size_t i = static_cast<size_t>(TopIndex(*s, visible)); i < visible.size(); ++i) {
      rows.push_back(visible[i]->handle);
    }
  }
  int height = ItemHeight(*s);
  int y = 0;
  for (HTREEITEM item : rows) {
    if (y >= client.bottom || !IsWindow(hwnd)) break;
    Node* node = NodeOf(*s, item);
    // A row that has gone takes no space, since y is not advanced; the rows after it move up.
    if (!node) continue;
    Parts p = PartsOf(hwnd, *w, *s, node);
    // PartsOf may have asked the parent for the text, so the node is fetched again before its
    // state is read.
    node = NodeOf(*s, item);
    if (!node) continue;
    RECT row{0, y, client.right, y + height};
    RECT overlap{};
    if (IntersectRect(&overlap, &row, &ps.rcPaint)) {
      // The flags are worked out before any image or text is asked for, because `node` may be gone
      // after that.
      bool selected = (node->state & TVIS_SELECTED) && (s->hasFocus || (w->style & TVS_SHOWSELALWAYS));
      bool highlight = selected || (node->state & TVIS_DROPHILITED);
      // The state image number sits in bits 12 to 15, and 0 means none. State 0x2000 gives 2,
      // which is drawn as image 1 of the list.
      UINT stateImage = (node->state & TVIS_STATEIMAGEMASK) >> 12;
      if (s->stateImages && stateImage > 0) {
        ImageList_Draw(s->stateImages, static_cast<int>(stateImage) - 1, dc, p.indentEnd, y, ILD_NORMAL);
      }
      if (s->normalImages) {
        int image = ItemImage(hwnd, item, (node->state & TVIS_SELECTED) != 0);
        if (image >= 0) ImageList_Draw(s->normalImages, image, dc, p.stateRight, y, ILD_TRANSPARENT);
      }
      RECT label{p.imageRight, y, p.labelRight, y + height};
      if (highlight) FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : s->textColor);
      std::string text = ItemText(hwnd, item);
      RECT textRect = label;
      // Takes half the padding off each side, so the highlight extends past the text.
      InflateRect(&textRect, -kLabelPadding / 2, 0);
      if (!text.empty()) {
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      if (item == s->selected && s->hasFocus) DrawFocusRect(dc, &label);
    }
    // Advances for rows outside the update area as well, since the position of later rows depends
    // on it.
    y += height;
  }
  // A handler may have destroyed the window during the loop; the device context is then left
  // alone.
  if (IsWindow(hwnd)) {
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
  }
}

}  // namespace qor::win::user::treeview
