// Sending, posting and retrieving messages.
#include <algorithm>
#include <atomic>
#include <chrono>

#include "user_atoms.h"
#include "user_internal.h"
#include "win/dialog.h"
#include "win/timer.h"
#include "win/ui_driver.h"

namespace qor::win::user {
namespace {

// Shared by every thread of the process, hence atomic. The pointer is borrowed: whoever installs a
// transport keeps it alive while it is in place. While it is null, sends and posts to foreign
// windows fail with ERROR_INVALID_WINDOW_HANDLE.
std::atomic<ForeignWindowTransport*> foreignTransport{nullptr};

// Upper bound for one PumpMessages call, so that handlers which keep posting new messages cannot
// hold it forever.
constexpr int kPumpLimit = 1000000;

// Stamps the virtual clock and the virtual cursor as they are at this moment. A posted message
// therefore carries the time and place of its posting, not of its retrieval.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = VirtualClockNow();
  msg.pt = CursorPos();
  return msg;
}

// Two zeros mean no filter. Both bounds belong to the range, also when it is inverted: with low 10
// and high 5, messages 3, 5, 10 and 12 pass and 7 does not.
bool InRange(UINT message, UINT low, UINT high) {
  if (low == 0 && high == 0) return true;
  if (low <= high) return message >= low && message <= high;
  // An inverted range takes everything outside it.
  return message >= low || message <= high;
}

// Queues the request on the target thread and sleeps on the caller's own condition variable.
// `done` and `result` are guarded by the sender's mutex, not the target's. The target's lock is
// released before the caller's is taken, so two threads sending to each other never hold both.
LRESULT SendAndWait(const WindowPtr& w, const std::shared_ptr<SentMessage>& sent, DWORD timeout,
                           bool* timedOut) {
  sent->sender = CurrentShared();
  ThreadState& target = *w->thread;
  {
    std::lock_guard lock(target.mutex);
    target.incoming.push_back(sent);
  }
  target.wake.notify_all();

  ThreadState& me = Current();
  // Real time, unlike the virtual clock in the messages. It is fixed before the loop, so handling
  // incoming sends does not extend the wait; it is not consulted for INFINITE.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
  for (;;) {
    ReceiveSentMessages(me);  // the target may send back while we wait
    std::unique_lock lock(me.mutex);
    if (sent->done) return sent->result;
    // A send may have arrived after ReceiveSentMessages returned and before the lock was taken.
    // Its notification is already spent, so sleeping now could leave both threads waiting for each
    // other. Going round the loop also releases the lock, which ReceiveSentMessages must take
    // again.
    if (!me.incoming.empty()) continue;
    // Waking proves nothing by itself, since posts and incoming sends notify the same variable;
    // the loop checks `done` again. A result that lands just as the time runs out still counts,
    // because `done` is tested together with the timeout.
    if (timeout == INFINITE) {
      me.wake.wait(lock);
    } else if (me.wake.wait_until(lock, deadline) == std::cv_status::timeout && !sent->done) {
      // The target's queue shares ownership of the record, so it stays valid after this return.
      sent->abandoned = true;
      if (timedOut) *timedOut = true;
      return 0;
    }
  }
}

LRESULT SendToOtherThread(const WindowPtr& w, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout,
                          bool* timedOut) {
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = w->handle;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  return SendAndWait(w, sent, timeout, timedOut);
}

// Chooses the route: broadcast, another process, another thread, or a direct call. The timeout
// matters only for another thread of this process; the transport is not given it, and a direct
// call runs to its end. In a broadcast each window gets the full timeout afresh, and running out
// of it is not reported.
LRESULT SendInternal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout, bool* timedOut) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : TopLevelWindows()) {
      // The list is a copy, and a procedure called earlier in the loop may have destroyed this
      // window.
      WindowPtr w = Find(top);
      if (w && !w->messageOnly) SendInternal(top, message, wParam, lParam, timeout, nullptr);
    }
    return 0;
  }
  if (IsForeign(hwnd)) {
    ForeignWindowTransport* transport = foreignTransport.load();
    if (!transport) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    return transport->Send(hwnd, message, wParam, lParam);
  }
  WindowPtr w = Require(hwnd);
  if (!w) return 0;
  if (!OnCurrentThread(*w)) return SendToOtherThread(w, message, wParam, lParam, timeout, timedOut);
  return Deliver(w, message, wParam, lParam);
}

// Takes a posted message matching the filter; called with the thread's lock held.
bool TakePosted(ThreadState& t, MSG* msg, HWND filter, UINT low, UINT high, bool remove) {
  // The oldest match wins and messages that do not match keep their places. Erasing invalidates
  // the iterator, which is harmless only because the function returns at once.
  for (auto it = t.posted.begin(); it != t.posted.end(); ++it) {
    if (!InRange(it->message, low, high) || !IsFilterMatch(filter, it->hwnd)) continue;
    *msg = *it;
    if (remove) t.posted.erase(it);
    return true;
  }
  return false;
}

// Sources are tried in a fixed order: sent messages are handled first, then come posted ones,
// WM_QUIT, WM_PAINT and timers. A later source is asked only when the earlier ones had no match,
// so painting and timers wait until the matching posted messages are gone.
bool Peek(MSG* msg, HWND filter, UINT low, UINT high, UINT flags) {
  ThreadState& t = Current();
  ReceiveSentMessages(t);
  bool remove = (flags & PM_REMOVE) != 0;
  MSG found{};
  bool have = false;
  {
    std::lock_guard lock(t.mutex);
    have = TakePosted(t, &found, filter, low, high, remove);
  }
  // Quit is a flag, not a queue entry, so it surfaces after the matching posted messages. After
  // PostQuitMessage(3) with two messages queued, the third unfiltered removal yields WM_QUIT with
  // wParam 3. It belongs to no window, so a filter naming one hides it, while the filter -1 lets
  // it through.
  if (!have && t.quitPosted && InRange(WM_QUIT, low, high) &&
      (!filter || filter == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)))) {
    found = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(t.quitCode), 0);
    if (remove) t.quitPosted = false;
    have = true;
  }
  if (!have && InRange(WM_PAINT, low, high)) {
    // WM_PAINT is made up from the window's state, and removing it changes nothing there. It comes
    // back until the window is validated, by BeginPaint or at the end of DispatchMessageA.
    if (HWND paint = FindWindowToPaint(filter)) {
      found = MakeMessage(paint, WM_PAINT, 0, 0);
      have = true;
    }
  }
  if (!have && InRange(WM_TIMER, low, high)) {
    MSG timer{};
    if (TakeDueTimer(filter, &timer, remove)) {
      found = timer;
      found.pt = CursorPos();
      have = true;
    }
  }
  if (!have) return false;
  // Recorded only on removal, so GetMessageTime and GetMessagePos describe the last message taken,
  // not one merely looked at.
  if (remove) t.lastMessage = found;
  if (msg) *msg = found;
  return true;
}

}  // namespace

// Must run on the window's own thread; the callers see to that. They also hold a WindowPtr across
// the call, so the Window object survives a procedure that destroys its window.
LRESULT Deliver(const WindowPtr& w, UINT message, WPARAM wParam, LPARAM lParam) {
  ThreadState& t = Current();
  if (t.observer) t.observer->OnMessage(w->handle, message, wParam, lParam, Delivery::kSent);
  WNDPROC proc = w->proc;
  return proc ? proc(w->handle, message, wParam, lParam) : 0;
}

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendInternal(hwnd, message, wParam, lParam, INFINITE, nullptr);
}

// On the window's own thread the call runs directly and the timeout plays no part. Otherwise it
// runs only if the window still exists when its turn comes, and answers 0 if not. After a timeout
// the call may still be running, so whatever it captures by reference must outlive this function.
LRESULT RunOnThreadOf(const WindowPtr& w, std::function<LRESULT()> call, DWORD timeout, bool* timedOut) {
  if (OnCurrentThread(*w)) return call();
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = w->handle;
  sent->call = std::move(call);
  return SendAndWait(w, sent, timeout, timedOut);
}

void NotifyParent(HWND control, WORD code) {
  WindowPtr w = Find(control);
  if (!w || !w->parent) return;
  // The id is cut to 16 bits: id 5 with code 1 gives wParam 0x00010005.
  Send(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), code), reinterpret_cast<LPARAM>(control));
}

void ReceiveSentMessages(ThreadState& t) {
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    {
      // The lock covers only the queue, never the handler, which may itself send, post or come
      // back into this function. A nested run simply takes the next entries.
      std::lock_guard lock(t.mutex);
      if (t.incoming.empty()) return;
      sent = t.incoming.front();
      t.incoming.pop_front();
    }
    LRESULT result = 0;
    // When the window is gone the result is 0, but the request is still marked done below;
    // otherwise a sender without a timeout would wait forever.
    if (WindowPtr w = Find(sent->hwnd); w && !sent->abandoned) {
      // A counter and not a flag, because a handler that sends to another thread can receive
      // further sends while it waits. InSendMessage reads it.
      t.handlingForeignSend++;
      result = sent->call ? sent->call() : Deliver(w, sent->message, sent->wParam, sent->lParam);
      t.handlingForeignSend--;
    }
    {
      // Setting `done` under the sender's lock keeps the notification from falling between the
      // sender's check and its sleep.
      std::lock_guard lock(sent->sender->mutex);
      sent->result = result;
      sent->done = true;
    }
    sent->sender->wake.notify_all();
  }
}

// Call this while the window is still in the table: the thread is reached through it, and nothing
// is dropped once Find fails.
void DropPostedMessages(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  if (!w) return;
  ThreadState& t = *w->thread;
  std::lock_guard lock(t.mutex);
  std::erase_if(t.posted, [&](const MSG& m) { return m.hwnd == hwnd; });
}

ForeignWindowTransport* Transport() { return foreignTransport.load(); }

bool ForeignIsWindow(HWND hwnd) {
  ForeignWindowTransport* transport = foreignTransport.load();
  return transport && transport->IsWindow(hwnd);
}

HWND OutermostDialogOf(HWND hwnd) {
  HWND dialog = nullptr;
  WindowPtr w = Find(hwnd);
  // Climbs through the parents and ends with the first window that is not a child, which is tested
  // as well. Each dialog found replaces the one before, so a dialog page inside a dialog yields
  // the outer one.
  while (w) {
    if (IsDialogWindow(w->handle)) dialog = w->handle;
    if (!w->IsChild()) break;
    w = Find(w->parent);
  }
  return dialog;
}

}  // namespace qor::win::user

using namespace qor::win::user;

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendInternal(hwnd, message, wParam, lParam, INFINITE, nullptr);
}

LRESULT SendMessageTimeoutA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                            DWORD_PTR* result) {
  bool timedOut = false;
  // Cleared first, so that an error code found after a 0 answer comes from this call.
  SetLastError(0);
  LRESULT r = SendInternal(hwnd, message, wParam, lParam, timeout, &timedOut);
  if (timedOut) {
    SetLastError(ERROR_TIMEOUT);
    return 0;
  }
  if (result) *result = static_cast<DWORD_PTR>(r);
  // The message's own result may well be 0, so success is judged by the handle: a window that no
  // longer exists after the send answers 0.
  return IsWindow(hwnd) || hwnd == HWND_BROADCAST ? 1 : 0;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The data is passed by pointer and is valid only during a send; a queued copy would outlive it.
  if (message == WM_COPYDATA) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : TopLevelWindows()) {
      WindowPtr w = Find(top);
      if (w && !w->messageOnly) PostMessageA(top, message, wParam, lParam);
    }
    return TRUE;
  }
  std::shared_ptr<ThreadState> target;
  if (!hwnd) {
    // A message without a window goes to the calling thread. DispatchMessageA drops it, so only
    // the message loop or the pre-translate hook can act on it.
    target = CurrentShared();
  } else if (IsForeign(hwnd)) {
    qor::win::ForeignWindowTransport* transport = foreignTransport.load();
    if (!transport) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    return transport->Post(hwnd, message, wParam, lParam) ? TRUE : FALSE;
  } else {
    WindowPtr w = Require(hwnd);
    if (!w) return FALSE;
    // Sharing ownership keeps the queue alive even if the window is destroyed before the push.
    target = w->thread;
  }
  {
    std::lock_guard lock(target->mutex);
    target->posted.push_back(MakeMessage(hwnd, message, wParam, lParam));
  }
  target->wake.notify_all();
  return TRUE;
}

// A second call before WM_QUIT is taken replaces the exit code.
void PostQuitMessage(int exitCode) {
  ThreadState& t = Current();
  t.quitPosted = true;
  t.quitCode = exitCode;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  return Peek(msg, hwnd, filterMin, filterMax, removeFlags) ? TRUE : FALSE;
}

// Answers -1 for a bad window or one of another thread, so a loop that tests only for nonzero
// would take the failure for a message.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (hwnd && hwnd != reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) {
    WindowPtr w = Require(hwnd);
    if (!w || !OnCurrentThread(*w)) {
      if (w) SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
      return -1;
    }
  }
  MSG found{};
  for (;;) {
    if (Peek(&found, hwnd, filterMin, filterMax, PM_REMOVE)) break;
    // Does not block: the driver is asked for more work, and a true answer means the queue is
    // worth another look.
    if (qor::win::CurrentUiDriver().Idle(nullptr)) continue;
    // Nothing queued and nothing left for the driver: the loop ends.
    qor::win::CurrentUiDriver().Note("main loop ended: nothing left to do");
    found = MakeMessage(nullptr, WM_QUIT, 0, 0);
    // This WM_QUIT did not come through Peek, which would have recorded it.
    Current().lastMessage = found;
    break;
  }
  if (msg) *msg = found;
  return found.message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage() { return TRUE; }

UINT RegisterWindowMessageA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return UserAtom(name);
}

LONG GetMessageTime() { return static_cast<LONG>(Current().lastMessage.time); }

DWORD GetMessagePos() {
  POINT pt = Current().lastMessage.pt;
  // Each coordinate keeps 16 bits: (10, 20) becomes 0x0014000A. Negative ones must be read back as
  // signed words.
  return MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}

BOOL InSendMessage() { return Current().handlingForeignSend > 0 ? TRUE : FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  // lParam is only a number until IsLiveTimerProc accepts it together with the window and id. If
  // it does not, the message goes to the window procedure like any other.
  if (msg->message == WM_TIMER && msg->lParam && IsLiveTimerProc(msg->hwnd, msg->wParam, msg->lParam)) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(msg->time));
    return 0;
  }
  if (!msg->hwnd) return 0;
  // The window may have been destroyed between retrieval and dispatch.
  WindowPtr w = Require(msg->hwnd);
  if (!w) return 0;
  if (!OnCurrentThread(*w)) {
    SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
    return 0;
  }
  ThreadState& t = Current();
  if (t.observer) t.observer->OnMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam, qor::win::Delivery::kPosted);
  WNDPROC proc = w->proc;
  LRESULT result = proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
  if (msg->message == WM_PAINT) {
    // A handler that did not validate its window gets no WM_PAINT again and again.
    if (WindowPtr still = Find(msg->hwnd)) ValidateWhole(*still);
  }
  return result;
}

namespace qor::win {

// The hook belongs to the calling thread. The previous one is handed back so that a nested user
// can restore it.
PreTranslateHook SetPreTranslateHook(PreTranslateHook hook) {
  PreTranslateHook previous = std::move(Current().preTranslate);
  Current().preTranslate = std::move(hook);
  return previous;
}

// The hook comes first and can swallow the message, then the dialog manager, then normal dispatch.
// The outermost dialog is asked, so keyboard handling spans nested dialogs as one.
void PumpOne(MSG& msg) {
  ThreadState& t = Current();
  if (t.preTranslate) {
    PreTranslateHook hook = t.preTranslate;  // a copy: the hook may replace itself
    if (hook(msg)) return;
  }
  if (msg.hwnd) {
    if (HWND dialog = OutermostDialogOf(msg.hwnd); dialog && IsDialogMessageA(dialog, &msg)) return;
  }
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

// Handles what is available and returns without asking the driver for more. WM_QUIT is not
// counted.
int PumpMessages() {
  int count = 0;
  MSG msg{};
  while (count < kPumpLimit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The peek cleared the quit flag; setting it again with the same code lets the enclosing
      // loop end too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    PumpOne(msg);
    ++count;
  }
  return count;
}

bool WaitForOtherThreads(DWORD milliseconds) {
  ThreadState& t = Current();
  std::unique_lock lock(t.mutex);
  // Only waits and handles nothing. Work already queued answers true at once; due timers and
  // pending paints do not count.
  return t.wake.wait_for(lock, std::chrono::milliseconds(milliseconds),
                         [&] { return !t.posted.empty() || !t.incoming.empty(); });
}

MessageObserver* SetMessageObserver(MessageObserver* observer) {
  MessageObserver* previous = Current().observer;
  Current().observer = observer;
  return previous;
}

// Answers the previous transport, so the caller can put it back.
ForeignWindowTransport* SetForeignWindowTransport(ForeignWindowTransport* transport) {
  return foreignTransport.exchange(transport);
}

DWORD ProcessIdOfWindow(HWND hwnd) {
  // The upper half of a 64-bit handle holds the process id: 0x0000002A00000010 gives 42.
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(hwnd) >> 32);
}

}  // namespace qor::win
