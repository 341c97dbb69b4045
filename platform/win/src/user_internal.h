// Internals of the window layer shared by its sources and by the controls written on it: the window table, the
// per-thread state, the class table and the helpers every window procedure uses. Not a public header: code outside
// platform/win uses the API headers.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "win/message_queue.h"
#include "win/messages.h"
#include "win/types.h"
#include "win/window.h"

namespace qor::win::user {

// ---- classes ----
struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  LPCSTR menuName = nullptr;    // as given (a number or a pointer kept in menuNameText)
  std::string menuNameText;
  bool system = false;
  std::vector<BYTE> extra;
  int windows = 0;              // live windows of the class
};
using ClassPtr = std::shared_ptr<WindowClass>;

// A system class: registered on first use of the class table. Controls add themselves to the table in
// user_system_classes.cpp.
struct SystemClass {
  const char* name;
  ATOM atom;          // 0: one is chosen
  WNDPROC proc;
  UINT style;
  int wndExtra;
};

ClassPtr FindClass(LPCSTR nameOrAtom, HINSTANCE instance);

// ---- windows ----
// State a built-in control or the dialog manager keeps with its window; the window owns it.
class WindowExtension {
 public:
  virtual ~WindowExtension() = default;
};

struct ThreadState;

struct Window {
  HWND handle = nullptr;
  ClassPtr cls;
  std::shared_ptr<ThreadState> thread;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // null: top-level
  HWND owner = nullptr;
  std::vector<HWND> children;  // z-order, top first
  LONG_PTR id = 0;             // a child's identifier, a top-level window's menu
  WNDPROC proc = nullptr;
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  std::vector<BYTE> extra;
  std::string text;
  RECT rect{};        // in the parent's client coordinates (screen for top-level windows)
  RECT client{};      // relative to the window's top-left corner
  RECT normalRect{};  // the restored rectangle while minimised or maximised
  RECT update{};      // client coordinates
  bool erase = false;
  bool internalPaint = false;
  int paintSave = 0;  // the SaveDC level BeginPaint took, until EndPaint restores it
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;
  DWORD helpId = 0;
  std::vector<std::pair<std::string, HANDLE>> props;
  bool messageOnly = false;
  bool destroying = false;
  std::unique_ptr<WindowExtension> control;  // a built-in control's state
  std::unique_ptr<WindowExtension> dialog;   // the dialog manager's state
  std::unique_ptr<WindowExtension> scrollBars;  // the window's own scroll bars, once used
  HMENU systemMenu = nullptr;  // the window's own copy of the system menu (GetSystemMenu), destroyed with it

  bool IsChild() const { return (style & WS_CHILD) != 0 && parent != nullptr; }
  LONG Width() const { return rect.right - rect.left; }
  LONG Height() const { return rect.bottom - rect.top; }
};
using WindowPtr = std::shared_ptr<Window>;

// The table lock guards the table and every window's tree links (parent, owner, children) and the list of
// top-level windows. Window procedures are never called under it.
std::recursive_mutex& TableMutex();
WindowPtr Find(HWND hwnd);
// Find, setting ERROR_INVALID_WINDOW_HANDLE when missing.
WindowPtr Require(HWND hwnd);
HWND Insert(const WindowPtr& window);
void Erase(HWND hwnd);
// Copies of the lists (safe to walk while windows come and go).
std::vector<HWND> TopLevelWindows();
std::vector<HWND> ChildrenOf(HWND hwnd);  // the desktop's children are the top-level windows
bool IsDesktop(HWND hwnd);
HWND Desktop();
DWORD CurrentProcessId();
bool IsForeign(HWND hwnd);
// Links a window into its parent's children (or the top-level list) at a z-order position.
void Link(Window& window, HWND insertAfter);
void Unlink(Window& window);

// ---- threads ----
struct SentMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
  bool abandoned = false;
  std::shared_ptr<ThreadState> sender;
  // Set: run on the receiving thread in place of the window procedure (the desktop transport's requests).
  std::function<LRESULT()> call;
};

struct CbtHook {
  HHOOK handle;
  HOOKPROC proc;
};

struct ThreadState {
  std::uint64_t serial = 0;
  DWORD systemId = 0;  // the operating system's thread id
  // Guarded by `mutex` (other threads post and send here):
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> incoming;
  // The thread's own:
  bool quitPosted = false;
  int quitCode = 0;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  PreTranslateHook preTranslate;
  MessageObserver* observer = nullptr;
  std::vector<HWND> modalStack;
  std::vector<CbtHook> cbtHooks;  // newest last
  MSG lastMessage{};
  int handlingForeignSend = 0;
  // The peer's window this thread last brought to the foreground, until it brings one of its own.
  HWND foreignForeground = nullptr;
};
ThreadState& Current();
std::shared_ptr<ThreadState> CurrentShared();
bool OnCurrentThread(const Window& window);

// Runs a call on the window's thread as a send from another thread (at once on this one); waits at most
// `timeout` ms of real time (then *timedOut and 0).
LRESULT RunOnThreadOf(const WindowPtr& window, std::function<LRESULT()> call, DWORD timeout, bool* timedOut);
// Handles messages other threads have sent to this one.
void ReceiveSentMessages(ThreadState& thread);
// Drops posted messages for a window (when it is destroyed).
void DropPostedMessages(HWND hwnd);
// Windows of other processes, through the installed transport.
bool ForeignIsWindow(HWND hwnd);
// The installed transport (null: none); borrowed.
ForeignWindowTransport* Transport();

// ---- delivery ----
// The window procedure call of SendMessageA for a window of this thread (observer, then the procedure).
LRESULT Deliver(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// WM_COMMAND to the parent: the control's id and the notification code in wParam, the control in lParam.
void NotifyParent(HWND control, WORD code);

// ---- hooks ----
// Runs the thread's WH_CBT hooks; true when one of them prevents the action.
bool CallCbtHooks(int code, WPARAM wParam, LPARAM lParam);

// ---- geometry ----
POINT ClientOriginOnScreen(const Window& window);
RECT WindowRectOnScreen(const Window& window);
// The frame around the client area that the default WM_NCCALCSIZE takes off (scroll bars included).
RECT FrameInsets(DWORD style, DWORD exStyle, bool menu, bool scrollBars);
// WM_NCCALCSIZE that leaves the frame alone out of the client area, whatever the scroll-bar styles: for a window
// whose WS_VSCROLL and WS_HSCROLL are another's (a combo box's are its list's; its own window has no scroll bars).
LRESULT FrameOnlyClientSize(const Window& w, WPARAM wParam, LPARAM lParam);
// Computes the client area for the window's current rectangle through WM_NCCALCSIZE.
void RecalcClient(const WindowPtr& window, WINDOWPOS* pos);
bool IsVisibleWindow(const Window& window);  // the window and its ancestors are visible

// ---- painting ----
void InvalidateWindow(const WindowPtr& window, const RECT* clientRect, bool erase, bool children);
// The first window of this thread (matching the filter) that needs WM_PAINT.
HWND FindWindowToPaint(HWND filter);
void ValidateWhole(Window& window);

// ---- focus and activation ----
// Called by the focus code after the focus moved; the dialog manager keeps its default push button here.
void FocusMoved(HWND oldFocus, HWND newFocus);
// Activates another window when `leaving` stops being active (destroyed or hidden).
void ActivateOtherWindow(HWND leaving);
// Takes focus and capture off a window (and its descendants) that is going away or hidden.
void ReleaseFocusFrom(HWND hwnd);
// Activation by a mouse click (WA_CLICKACTIVE).
HWND ActivateByMouse(HWND top);

// ---- key state (kept by the input helpers and TranslateMessage) ----
bool IsKeyDown(UINT virtualKey);
bool IsToggled(UINT virtualKey);
void SetKeyDown(UINT virtualKey, bool down);
// The virtual cursor (screen coordinates), moved by the input helpers and SetCursorPos.
POINT CursorPos();

// ---- timers ----
void KillWindowTimers(HWND hwnd);
// A due timer of this thread matching the filter: fills msg; when `remove`, reschedules it.
bool TakeDueTimer(HWND filter, MSG* msg, bool remove);
bool IsLiveTimerProc(HWND hwnd, UINT_PTR id, LPARAM proc);

// ---- small helpers ----
int MulDiv(int number, int numerator, int denominator);
LPCSTR AtomOrName(LPCSTR nameOrAtom, std::string* storage);
bool IsAtomName(LPCSTR name);
// Copies text into a caller buffer of maxCount bytes (terminated); answers the characters copied.
int CopyOut(std::string_view text, LPSTR buffer, int maxCount);
bool IsFilterMatch(HWND filter, HWND hwnd);
// The outermost dialog that holds a window (the window itself included) below its top-level window; null when
// none does.
HWND OutermostDialogOf(HWND hwnd);

}  // namespace qor::win::user
