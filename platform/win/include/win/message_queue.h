// Sending, posting and retrieving messages: the window procedure call path, the per-thread message queue and the
// pump every loop of this layer uses.
//
// A thread's queue holds posted messages in order. GetMessageA and PeekMessageA take, in this order: messages sent
// from other threads (handled at once), posted messages, WM_QUIT, a WM_PAINT for a window with an update area,
// a WM_TIMER for a timer due on the virtual clock (win/timer.h). Nothing ever waits for a person: when
// GetMessageA finds nothing, it asks the UI driver (win/ui_driver.h) to act for the thread's main loop; when the
// driver has nothing left either, GetMessageA answers WM_QUIT (0).
//
// Not done: HWND_BROADCAST to other processes, message filters of the WH_GETMESSAGE kind, PostThreadMessageA,
// the queue-status functions, and a WM_PAINT handler that leaves the window invalid gets no second WM_PAINT
// (DispatchMessageA validates the window after WM_PAINT), so that no loop spins on it.
#pragma once

#include <functional>
#include <vector>

#include "win/messages.h"
#include "win/types.h"

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
constexpr UINT SMTO_NORMAL = 0x0000;
constexpr UINT SMTO_BLOCK = 0x0001;
constexpr UINT SMTO_ABORTIFHUNG = 0x0002;
// Within a thread as SendMessageA; to a window of another thread, waits at most `timeout` milliseconds of real
// time for the answer (ERROR_TIMEOUT).
LRESULT SendMessageTimeoutA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                            DWORD_PTR* result);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The default handling the system gives a window: WM_NCCREATE keeps the creation text, WM_SETTEXT / WM_GETTEXT /
// WM_GETTEXTLENGTH keep the text, WM_CLOSE destroys the window, WM_NCHITTEST answers by the frame, WM_NCCALCSIZE
// takes off the frame, WM_WINDOWPOSCHANGING asks WM_GETMINMAXINFO, WM_WINDOWPOSCHANGED sends WM_MOVE and
// WM_SIZE, WM_ACTIVATE gives the focus, WM_PAINT validates, WM_ERASEBKGND fills what the device context may draw
// with the class background (answering 1; 0 without one), WM_SETREDRAW toggles WS_VISIBLE without a message,
// WM_SYSCOMMAND closes, minimises, maximises and restores, F1 (WM_KEYDOWN) sends WM_HELP, and WM_HELP,
// WM_SETCURSOR, WM_MOUSEACTIVATE, WM_MOUSEWHEEL and WM_CONTEXTMENU of a child go to its parent.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A null window posts a thread message. WM_COPYDATA cannot be posted (ERROR_MESSAGE_SYNC_ONLY).
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;
// A window filter takes the window's and its descendants' messages; (HWND)-1 takes only thread messages.
// Answers 0 for WM_QUIT, -1 for a window of another thread.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Posts WM_CHAR (WM_SYSCHAR for WM_SYSKEYDOWN) for a key that makes a character on the US layout, taking the
// helpers' Shift, Ctrl and Caps Lock state (win/input.h); Ctrl with a letter makes the control character.
BOOL TranslateMessage(const MSG* msg);
// Calls the window procedure of msg->hwnd; a WM_TIMER whose lParam is the timer's procedure calls that.
LRESULT DispatchMessageA(const MSG* msg);
// Answers at once (the queue holds something or the driver was asked).
BOOL WaitMessage();
// The same name (compared without case) gives the same number in 0xC000..0xFFFF; 0 for an empty name.
UINT RegisterWindowMessageA(LPCSTR name);
// Time (virtual clock) and cursor position of the last message retrieved by the thread.
LONG GetMessageTime();
DWORD GetMessagePos();
// Whether the thread is handling a message sent from another thread.
BOOL InSendMessage();

namespace qor::win {

// The thread's pre-translation: every pump of this layer (modal loops, message boxes, the input helpers) gives
// each message to it before IsDialogMessageA, TranslateMessage and DispatchMessageA; answering true means the
// message was handled and goes no further. The framework installs its walk from the target window up its
// parents here. The hook may rewrite the message. Answers the hook it replaces.
using PreTranslateHook = std::function<bool(MSG& msg)>;
PreTranslateHook SetPreTranslateHook(PreTranslateHook hook);

// One message through the pump: the pre-translate hook, then IsDialogMessageA for the outermost dialog that holds
// the target window (as an application's loop does for its dialogs), then TranslateMessage and DispatchMessageA.
void PumpOne(MSG& msg);
// Pumps until nothing is left (posted messages, paints and timers already due; the virtual clock does not move).
// A WM_QUIT found is posted again and ends the pumping. Answers the number of messages pumped.
int PumpMessages();
// Waits, in real time and at most `milliseconds`, until something is posted or sent to this thread from another
// thread (a worker's completion message, for example). Answers whether something arrived. With the
// modal loop's wait for live workers (win/dialog.h), the only real wait of this layer; for tests and drivers that
// hand work to other threads.
bool WaitForOtherThreads(DWORD milliseconds);

// Watches every message a window procedure of this thread receives through SendMessageA (sent) or
// DispatchMessageA (posted), before the procedure runs. For tests. Answers the observer it replaces; the
// observer is borrowed and must outlive its installation.
enum class Delivery { kSent, kPosted };
class MessageObserver {
 public:
  virtual ~MessageObserver() = default;
  virtual void OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Delivery delivery) = 0;
};
MessageObserver* SetMessageObserver(MessageObserver* observer);

// Windows of other processes (a handle whose upper half is another process id) are reached through a transport
// that the cross-process layer installs; without one they are not windows. The transport is borrowed.
// EnumChildWindows, GetAncestor, IsIconic, ShowWindow, SetFocus and SetForegroundWindow hand a peer's window to
// it; a transport that does not answer one of them leaves the default (nothing there, nothing done).
class ForeignWindowTransport {
 public:
  virtual ~ForeignWindowTransport() = default;
  virtual bool IsWindow(HWND hwnd) = 0;
  virtual LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // Every peer's top-level windows, each followed by its descendants (depth first), as the desktop's walk takes
  // them after this process's own.
  virtual std::vector<HWND> PeerWindows() { return {}; }
  // A peer window's descendants, depth first.
  virtual std::vector<HWND> Descendants(HWND) { return {}; }
  virtual HWND Ancestor(HWND, UINT) { return nullptr; }
  virtual bool IsIconic(HWND) { return false; }
  virtual bool Show(HWND, int) { return false; }
  virtual HWND SetFocus(HWND) { return nullptr; }
  virtual bool SetForeground(HWND) { return false; }
};
ForeignWindowTransport* SetForeignWindowTransport(ForeignWindowTransport* transport);
// The process id carried by a window handle (0 for the desktop and for null).
DWORD ProcessIdOfWindow(HWND hwnd);

}  // namespace qor::win
