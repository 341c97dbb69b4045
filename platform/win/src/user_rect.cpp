// Rectangle helpers.
#include <algorithm>

#include "win/rect.h"

// Does arithmetic on rectangles whose right and bottom edges lie just outside them, so one without
// positive width and height is empty. A null pointer makes these functions return FALSE, except
// IsRectEmpty, which counts null as empty. The combining functions read their inputs before they
// write, so the result may be the same object as an input.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = {left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT to, const RECT* from) {
  if (!to || !from) return FALSE;
  *to = *from;
  return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

// Negative amounts shrink and may cross the edges: 0 to 10 by -6 gives 6 to 4, which IsRectEmpty
// reports as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
  return !rect || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

// Left and top belong to the rectangle, right and bottom do not: in 0 to 10, 9 is inside and 10 is
// outside. Adjacent rectangles therefore never share a point.
BOOL PtInRect(const RECT* rect, POINT point) {
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom
             ? TRUE
             : FALSE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom ? TRUE
                                                                                                           : FALSE;
}

BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b) {
  if (!result || !a || !b) return FALSE;
  // 0 to 10 with 5 to 20 gives 5 to 10; 0 to 10 with 10 to 20 gives 10 to 10, which is empty, so
  // the result is zeroed.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r) || IsRectEmpty(a) || IsRectEmpty(b)) {
    SetRectEmpty(result);
    return FALSE;
  }
  *result = r;
  return TRUE;
}

BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b) {
  if (!result || !a || !b) return FALSE;
  bool emptyA = IsRectEmpty(a);
  bool emptyB = IsRectEmpty(b);
  if (emptyA && emptyB) {
    SetRectEmpty(result);
    return FALSE;
  }
  // An empty rectangle must not count, or its coordinates would stretch the union.
  if (emptyA) {
    *result = *b;
  } else if (emptyB) {
    *result = *a;
  } else {
    *result = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
               std::max(a->bottom, b->bottom)};
  }
  return TRUE;
}

BOOL SubtractRect(LPRECT result, const RECT* a, const RECT* b) {
  if (!result || !a || !b) return FALSE;
  RECT r = *a;
  if (!IsRectEmpty(b) && !IsRectEmpty(a)) {
    // A part is cut off only if b spans a full side and reaches an edge, so that one rectangle
    // remains. From 0 to 10, a full-height b of 0 to 4 leaves 4 to 10; one of 3 to 6 would leave
    // two pieces, so a stays whole.
    bool coversWidth = b->left <= a->left && b->right >= a->right;
    bool coversHeight = b->top <= a->top && b->bottom >= a->bottom;
    if (coversWidth && coversHeight) {
      SetRectEmpty(&r);
    } else if (coversWidth && b->top <= a->top && b->bottom > a->top) {
      r.top = b->bottom;
    } else if (coversWidth && b->bottom >= a->bottom && b->top < a->bottom) {
      r.bottom = b->top;
    } else if (coversHeight && b->left <= a->left && b->right > a->left) {
      r.left = b->right;
    } else if (coversHeight && b->right >= a->right && b->left < a->right) {
      r.right = b->left;
    }
  }
  *result = r;
  return IsRectEmpty(&r) ? FALSE : TRUE;
}
