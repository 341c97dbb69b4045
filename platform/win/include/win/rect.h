// Rectangle and point helpers. A rectangle includes its left and top edges and excludes its right and bottom ones.
#pragma once

#include "win/types.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT to, const RECT* from);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL EqualRect(const RECT* a, const RECT* b);
// The result is emptied (all zero) when the rectangles do not overlap; answers whether it is non-empty.
BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b);
// An empty rectangle does not count; answers whether the result is non-empty.
BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b);
// `a` less `b` when `b` takes off a whole side of `a`; otherwise `a` unchanged.
BOOL SubtractRect(LPRECT result, const RECT* a, const RECT* b);
