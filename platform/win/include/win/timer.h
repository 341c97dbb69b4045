// Timers on a virtual clock. Nothing here waits: the clock moves only when a test or the UI driver moves it, and a
// timer that has come due makes one WM_TIMER (however many periods passed) when its thread's queue is otherwise
// empty, as the system coalesces them.
//
// Not done: high-resolution and coalescable timers (SetCoalescableTimer), timers of other threads' windows.
#pragma once

#include "win/types.h"

using TIMERPROC = void (*)(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// A window's timer is replaced when the id is used again. A null window makes a thread timer whose id is chosen
// here (and is answered). Intervals below USER_TIMER_MINIMUM are raised to it. With a procedure, WM_TIMER carries
// it in lParam and DispatchMessageA calls it.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

namespace qor::win {

// Milliseconds on the process's virtual clock (the time of messages and of timers).
DWORD VirtualClockNow();
// Moves the clock forward; nothing is pumped.
void AdvanceVirtualClock(DWORD milliseconds);
// Lets `milliseconds` of virtual time pass on this thread: the clock moves from one due timer to the next, and
// the thread's messages are pumped (PumpMessages) at each stop and at the end.
void RunFor(DWORD milliseconds);

}  // namespace qor::win
