// The state of one scroll bar and the arithmetic both kinds share: the scroll bar control and a window's own bars.
#pragma once

#include <functional>

#include "user_internal.h"
#include "win/control_scrollbar.h"

namespace qor::win::user {

struct ScrollBarData {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  UINT disabled = ESB_ENABLE_BOTH;  // the arrows disabled (ESB_*)
  bool tracking = false;            // the thumb is being dragged
  int grab = 0;                     // where in the thumb it was taken, in pixels
  bool pressed = false;             // a press on the bar waits for its release (SB_ENDSCROLL)
};

// The highest position: max - max(page - 1, 0).
int MaxScrollPos(const ScrollBarData& bar);
int ClampScrollPos(const ScrollBarData& bar, int pos);
// Applies the fields fMask names (range, page, position), clamping; answers the position.
int ApplyScrollInfo(ScrollBarData& bar, const SCROLLINFO& info);
void ReadScrollInfo(const ScrollBarData& bar, SCROLLINFO* info);
// Whether the range needs scrolling: not when min == max or a page covers the whole range.
bool ScrollingNeeded(const ScrollBarData& bar);

// A bar laid out along its length: the arrows at both ends, the thumb in the trough between them.
struct ScrollGeometry {
  int length = 0;       // the whole bar
  int arrow = 0;        // each arrow's length
  int thumbStart = 0;   // offset from the bar's start
  int thumbLength = 0;  // 0: no thumb (disabled, or no room)
};
ScrollGeometry GeometryOf(const ScrollBarData& bar, int length, int arrow);

enum class ScrollPart { kNone, kLineUp, kPageUp, kThumb, kPageDown, kLineDown };
ScrollPart PartAt(const ScrollGeometry& geometry, int offset);

// The mouse on a bar, `offset` pixels from its start. `notify` sends WM_HSCROLL / WM_VSCROLL with a code and the
// position for the high word.
using ScrollNotify = std::function<void(WORD code, int pos)>;
void ScrollPress(ScrollBarData& bar, const ScrollGeometry& geometry, int offset, const ScrollNotify& notify);
void ScrollDrag(ScrollBarData& bar, const ScrollGeometry& geometry, int offset, const ScrollNotify& notify);
void ScrollRelease(ScrollBarData& bar, const ScrollNotify& notify);

}  // namespace qor::win::user
