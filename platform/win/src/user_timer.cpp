// Timers on the virtual clock.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

#include "user_internal.h"
#include "win/timer.h"

namespace qor::win::user {
namespace {

// Keeps timers on a clock that moves only when told to, so that timed behaviour can be repeated
// exactly. SetTimer adds entries to one list shared by all threads, TakeDueTimer turns the
// earliest due entry of the current thread into a WM_TIMER message, and RunFor steps the clock
// from one due time to the next while pumping messages. The list is guarded by its mutex; the
// clock is atomic and can be read without it.
struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT interval;
  DWORD due;
  TIMERPROC proc;
  ThreadState* thread;  // identity only; a thread's timers die with its windows or by KillTimer
};

struct Timers {
  std::mutex mutex;
  std::vector<Timer> list;
  UINT_PTR nextThreadTimer = 0x7F00;
};

Timers& TheTimers() {
  static Timers timers;
  return timers;
}

std::atomic<DWORD> clockNow{0};

// Whether `a` comes no later than `b` on the clock (which wraps after 49.7 days).
bool NotAfter(DWORD a, DWORD b) { return static_cast<std::int32_t>(a - b) <= 0; }

std::optional<DWORD> NextDue(ThreadState* thread) {
  Timers& t = TheTimers();
  std::lock_guard lock(t.mutex);
  std::optional<DWORD> next;
  for (const Timer& timer : t.list) {
    if (timer.thread != thread) continue;
    if (!next || NotAfter(timer.due, *next)) next = timer.due;
  }
  return next;
}

}  // namespace

void KillWindowTimers(HWND hwnd) {
  Timers& t = TheTimers();
  std::lock_guard lock(t.mutex);
  std::erase_if(t.list, [&](const Timer& timer) { return timer.hwnd == hwnd; });
}

bool TakeDueTimer(HWND filter, MSG* msg, bool remove) {
  Timers& t = TheTimers();
  std::lock_guard lock(t.mutex);
  DWORD now = clockNow.load();
  ThreadState* me = &Current();
  Timer* best = nullptr;
  for (Timer& timer : t.list) {
    if (timer.thread != me || !NotAfter(timer.due, now) || !IsFilterMatch(filter, timer.hwnd)) continue;
    // The signed difference keeps the order right when the clock wraps. The strict comparison
    // leaves a tie to the timer that stands first in the list.
    if (!best || static_cast<std::int32_t>(timer.due - best->due) < 0) best = &timer;
  }
  if (!best) return false;
  *msg = MSG{};
  msg->hwnd = best->hwnd;
  msg->message = WM_TIMER;
  msg->wParam = best->id;
  msg->lParam = reinterpret_cast<LPARAM>(best->proc);
  msg->time = now;
  // Counted from now, not from the old due time, so missed periods merge into one message: with an
  // interval of 100, a timer due at 100 and taken at 350 is next due at 450.
  if (remove) best->due = now + best->interval;
  return true;
}

// Matches window, id and procedure together, so a WM_TIMER whose timer was killed or given another
// procedure no longer counts as live.
bool IsLiveTimerProc(HWND hwnd, UINT_PTR id, LPARAM proc) {
  Timers& t = TheTimers();
  std::lock_guard lock(t.mutex);
  return std::any_of(t.list.begin(), t.list.end(), [&](const Timer& timer) {
    return timer.hwnd == hwnd && timer.id == id && reinterpret_cast<LPARAM>(timer.proc) == proc;
  });
}

}  // namespace qor::win::user

using namespace qor::win::user;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd) {
    WindowPtr w = Require(hwnd);
    if (!w) return 0;
    if (!OnCurrentThread(*w)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  Timers& t = TheTimers();
  std::lock_guard lock(t.mutex);
  ThreadState* me = &Current();
  DWORD due = clockNow.load() + elapse;
  for (Timer& timer : t.list) {
    // Setting the same timer again restarts it in place instead of adding a second one.
    if (timer.hwnd == hwnd && timer.id == id && timer.thread == me && (hwnd || id)) {
      timer.interval = elapse;
      timer.due = due;
      timer.proc = proc;
      return hwnd ? (id ? id : 1) : id;
    }
  }
  // Without a window the caller's id is replaced by a fresh one, and KillTimer needs the returned
  // value.
  if (!hwnd) id = t.nextThreadTimer++;
  t.list.push_back({hwnd, id, elapse, due, proc, me});
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  Timers& t = TheTimers();
  std::lock_guard lock(t.mutex);
  ThreadState* me = &Current();
  auto it = std::find_if(t.list.begin(), t.list.end(), [&](const Timer& timer) {
    // Timers without a window are matched by thread as well.
    return timer.hwnd == hwnd && timer.id == id && (hwnd || timer.thread == me);
  });
  if (it == t.list.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  t.list.erase(it);
  return TRUE;
}

namespace qor::win {

DWORD VirtualClockNow() { return clockNow.load(); }

void AdvanceVirtualClock(DWORD milliseconds) { clockNow.fetch_add(milliseconds); }

// With a timer of 100 set at 0, RunFor(250) stops at 100 and 200 and ends at 250. The lock is not
// held while pumping, so handlers may set and kill timers.
void RunFor(DWORD milliseconds) {
  DWORD target = clockNow.load() + milliseconds;
  ThreadState* me = &Current();
  PumpMessages();
  for (;;) {
    std::optional<DWORD> next = NextDue(me);
    if (!next || !NotAfter(*next, target)) break;
    if (NotAfter(*next, clockNow.load())) {
      // Due already but not taken (a filter kept it): let time pass to the target.
      break;
    }
    clockNow.store(*next);
    PumpMessages();
  }
  // A handler may have moved the clock past the target; it is never set back.
  if (NotAfter(clockNow.load(), target)) clockNow.store(target);
  PumpMessages();
}

}  // namespace qor::win
