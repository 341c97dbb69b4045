// The progress bar control (class "msctls_progress32", PROGRESS_CLASSA): a range, a position within it and a step.
//
// The range starts as 0..100, the position at 0 and the step at 10. PBM_SETPOS and PBM_DELTAPOS keep the
// position within the range; PBM_STEPIT moves it by the step and, past the end, starts again from the beginning
// of the range (the part beyond the end carried over). A new range moves the position into it. Each answers the
// previous value its message names.
//
// Not done: drawing, marquee animation (PBM_SETMARQUEE is kept), the colours beyond keeping them.
#pragma once

#include "win/types.h"

inline constexpr const char* PROGRESS_CLASSA = "msctls_progress32";

constexpr DWORD PBS_SMOOTH = 0x01;
constexpr DWORD PBS_VERTICAL = 0x04;
constexpr DWORD PBS_MARQUEE = 0x08;
constexpr DWORD PBS_SMOOTHREVERSE = 0x10;

constexpr UINT PBM_SETRANGE = 0x0401;    // lParam MAKELPARAM(low, high), 16-bit; answers the old range the same way
constexpr UINT PBM_SETPOS = 0x0402;      // answers the previous position
constexpr UINT PBM_DELTAPOS = 0x0403;    // answers the previous position
constexpr UINT PBM_SETSTEP = 0x0404;     // answers the previous step
constexpr UINT PBM_STEPIT = 0x0405;      // answers the previous position
constexpr UINT PBM_SETRANGE32 = 0x0406;  // wParam low, lParam high; answers the old range as PBM_SETRANGE does
constexpr UINT PBM_GETRANGE = 0x0407;    // wParam TRUE: answers the low limit, FALSE the high; lParam PBRANGE* or null
constexpr UINT PBM_GETPOS = 0x0408;
constexpr UINT PBM_SETBARCOLOR = 0x0409;
constexpr UINT PBM_SETMARQUEE = 0x040A;
constexpr UINT PBM_GETSTEP = 0x040D;
constexpr UINT PBM_GETBKCOLOR = 0x040E;
constexpr UINT PBM_GETBARCOLOR = 0x040F;
constexpr UINT PBM_SETSTATE = 0x0410;
constexpr UINT PBM_GETSTATE = 0x0411;
constexpr UINT PBM_SETBKCOLOR = 0x2001;  // CCM_SETBKCOLOR

constexpr int PBST_NORMAL = 1;
constexpr int PBST_ERROR = 2;
constexpr int PBST_PAUSED = 3;

struct PBRANGE {
  int iLow;
  int iHigh;
};
using PPBRANGE = PBRANGE*;
