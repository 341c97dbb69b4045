// Scroll bar arithmetic: clamping, the layout of arrows and thumb, and the mouse on a bar.
#include <algorithm>

#include "control_scrollbar_model.h"

namespace qor::win::user {
namespace {

// Turns a bar's range, page and position into pixels and back, and mouse actions into scroll
// codes. Callers build a ScrollGeometry from the current data, then hand both to the press and
// drag functions. A press on the thumb starts tracking, drags move only trackPos, and the release
// reports it; the position itself changes through ApplyScrollInfo.
constexpr int kMinThumb = 8;

// The reverse of GeometryOf, rounded to the nearest position by adding half the room. For length
// 200, arrows 20, range 0..99 and page 25, the thumb is 40 long, the room 120 and the top position
// 75. A thumb at 80 gives (60 * 75 + 60) / 120 = 38.
int PosFromThumb(const ScrollBarData& bar, const ScrollGeometry& g, int thumbStart) {
  int room = g.length - 2 * g.arrow - g.thumbLength;
  int top = MaxScrollPos(bar);
  if (room <= 0 || top <= bar.min) return bar.min;
  long long offset = std::clamp(thumbStart - g.arrow, 0, room);
  long long span = static_cast<long long>(top) - bar.min;
  return ClampScrollPos(bar, bar.min + static_cast<int>((offset * span + room / 2) / room));
}

}  // namespace

int MaxScrollPos(const ScrollBarData& bar) {
  long long top = static_cast<long long>(bar.max) - std::max<long long>(static_cast<long long>(bar.page) - 1, 0);
  return static_cast<int>(std::max<long long>(top, bar.min));
}

// std::clamp needs a low bound that is not above the high one; MaxScrollPos keeps to that by never
// going below min.
int ClampScrollPos(const ScrollBarData& bar, int pos) { return std::clamp(pos, bar.min, MaxScrollPos(bar)); }

int ApplyScrollInfo(ScrollBarData& bar, const SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    bar.min = info.nMin;
    // A reversed range collapses to the single position nMin.
    bar.max = std::max(info.nMin, info.nMax);
  }
  if (info.fMask & SIF_PAGE) bar.page = info.nPage;
  // The page never exceeds the range.
  long long range = static_cast<long long>(bar.max) - bar.min + 1;
  if (static_cast<long long>(bar.page) > range) bar.page = static_cast<UINT>(range);
  if (info.fMask & SIF_POS) bar.pos = info.nPos;
  // Clamped even without SIF_POS, because a new range or page can leave the old position outside.
  bar.pos = ClampScrollPos(bar, bar.pos);
  if (!bar.tracking) bar.trackPos = bar.pos;
  return bar.pos;
}

void ReadScrollInfo(const ScrollBarData& bar, SCROLLINFO* info) {
  if (info->fMask & SIF_RANGE) {
    info->nMin = bar.min;
    info->nMax = bar.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = bar.page;
  if (info->fMask & SIF_POS) info->nPos = bar.pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = bar.tracking ? bar.trackPos : bar.pos;
}

bool ScrollingNeeded(const ScrollBarData& bar) {
  if (bar.min >= bar.max) return false;
  return static_cast<long long>(bar.page) <= static_cast<long long>(bar.max) - bar.min;
}

ScrollGeometry GeometryOf(const ScrollBarData& bar, int length, int arrow) {
  ScrollGeometry g;
  g.length = std::max(length, 0);
  // A short bar is split between the arrows: 30 pixels with 17-pixel arrows gives 15 each and no
  // thumb.
  g.arrow = std::clamp(arrow, 0, g.length / 2);
  int track = g.length - 2 * g.arrow;
  if (bar.disabled == ESB_DISABLE_BOTH || !ScrollingNeeded(bar) || track < kMinThumb) return g;
  long long range = static_cast<long long>(bar.max) - bar.min + 1;
  int thumb = bar.page ? static_cast<int>(track * static_cast<long long>(bar.page) / range) : g.arrow;
  g.thumbLength = std::clamp(thumb, std::min(kMinThumb, track), track);
  int room = track - g.thumbLength;
  int top = MaxScrollPos(bar);
  // During a drag the thumb follows trackPos, as pos waits for the owner to set it.
  int pos = bar.tracking ? bar.trackPos : bar.pos;
  long long offset = top > bar.min ? (static_cast<long long>(pos) - bar.min) * room / (static_cast<long long>(top) - bar.min) : 0;
  g.thumbStart = g.arrow + static_cast<int>(offset);
  return g;
}

ScrollPart PartAt(const ScrollGeometry& g, int offset) {
  if (offset < 0 || offset >= g.length) return ScrollPart::kNone;
  if (offset < g.arrow) return ScrollPart::kLineUp;
  if (offset >= g.length - g.arrow) return ScrollPart::kLineDown;
  if (g.thumbLength == 0) return ScrollPart::kNone;
  if (offset < g.thumbStart) return ScrollPart::kPageUp;
  if (offset < g.thumbStart + g.thumbLength) return ScrollPart::kThumb;
  return ScrollPart::kPageDown;
}

void ScrollPress(ScrollBarData& bar, const ScrollGeometry& g, int offset, const ScrollNotify& notify) {
  if (bar.disabled == ESB_DISABLE_BOTH) return;
  switch (PartAt(g, offset)) {
    case ScrollPart::kLineUp:
      // Returning before pressed is set means that a disabled arrow gets no SB_ENDSCROLL either.
      if (bar.disabled & ESB_DISABLE_LTUP) return;
      bar.pressed = true;
      notify(SB_LINEUP, 0);
      return;
    case ScrollPart::kLineDown:
      if (bar.disabled & ESB_DISABLE_RTDN) return;
      bar.pressed = true;
      notify(SB_LINEDOWN, 0);
      return;
    case ScrollPart::kPageUp:
      bar.pressed = true;
      notify(SB_PAGEUP, 0);
      return;
    case ScrollPart::kPageDown:
      bar.pressed = true;
      notify(SB_PAGEDOWN, 0);
      return;
    case ScrollPart::kThumb:
      bar.pressed = true;
      bar.tracking = true;
      bar.trackPos = bar.pos;
      // Keeps the thumb from jumping to the pointer: taken at 95 with the thumb at 80, grab is 15,
      // and a move to 105 puts the thumb at 90.
      bar.grab = offset - g.thumbStart;
      return;
    case ScrollPart::kNone: return;
  }
}

void ScrollDrag(ScrollBarData& bar, const ScrollGeometry& g, int offset, const ScrollNotify& notify) {
  if (!bar.tracking) return;
  int pos = PosFromThumb(bar, g, offset - bar.grab);
  if (pos == bar.trackPos) return;
  bar.trackPos = pos;
  notify(SB_THUMBTRACK, pos);
}

void ScrollRelease(ScrollBarData& bar, const ScrollNotify& notify) {
  bool pressed = bar.pressed;
  // Each flag is cleared before its notification goes out, so a release that arrives while the
  // owner handles one does not report it twice.
  bar.pressed = false;
  if (bar.tracking) {
    bar.tracking = false;
    notify(SB_THUMBPOSITION, bar.trackPos);
  }
  if (pressed) notify(SB_ENDSCROLL, 0);
}

}  // namespace qor::win::user
