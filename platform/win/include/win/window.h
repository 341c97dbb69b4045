// Windows of the headless user interface: classes, creation and destruction, the parent/owner tree, window data,
// visibility and enabling, positions and sizes, invalidation, focus, activation and mouse capture.
//
// Windows are real objects of the process with real message dispatch; nothing is drawn on a screen. An HWND
// value carries the process id in bits 32..63 and a serial number in bits 0..31 that is never reused within the
// process, so a window handle names the same window in every process of the user. The desktop window is the
// fixed value 0x10010 (no process part). Coordinates of top-level windows are screen coordinates on the screen
// configured in win/screen.h. Each window has its own device context from creation to destruction
// (win/gdi_window.h), sized to its client area.
//
// A window belongs to the thread that created it: messages sent to it from another thread are delivered on its
// own thread (the sender waits); other threads may post to it and ask IsWindow, nothing else.
//
// Not done: region windows, window rectangles of minimised windows (kept at their normal size), right-to-left
// layouts, layered windows, real z-order of topmost windows across threads, window stations and desktops, the
// WH_* hooks other than WH_CBT, and the Unicode (W) functions. Destroying a thread does not destroy its windows;
// they stay in the table until DestroyWindow.
#pragma once

#include "win/messages.h"
#include "win/types.h"
#include "win/window_styles.h"

// ---- special window handles ----
inline HWND const HWND_DESKTOP = nullptr;
inline HWND const HWND_TOP = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0));
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(static_cast<std::intptr_t>(1));
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));
inline HWND const HWND_MESSAGE = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-3));
inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0xFFFF));

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// ---- window classes ----
struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};
using LPWNDCLASSA = WNDCLASSA*;
struct WNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};
using LPWNDCLASSEXA = WNDCLASSEXA*;
using WNDCLASS = WNDCLASSA;
using WNDCLASSEX = WNDCLASSEXA;

// A class atom travels in the class-name pointer.
inline LPCSTR MAKEINTATOM(ATOM atom) { return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(atom)); }

// Class names compare without case. A class is found first among those registered for the given instance (a
// null instance on either side matches any), then among the global classes (CS_GLOBALCLASS) and the system
// classes ("#32770", "BUTTON", "EDIT", "STATIC" and the controls added later). Atoms start at 0xC000.
ATOM RegisterClassA(const WNDCLASSA* wc);
ATOM RegisterClassExA(const WNDCLASSEXA* wc);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* wc);
BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, WNDCLASSEXA* wc);
int GetClassNameA(HWND hwnd, LPSTR name, int maxCount);

constexpr int GCL_MENUNAME = -8;
constexpr int GCLP_HBRBACKGROUND = -10;
constexpr int GCLP_HCURSOR = -12;
constexpr int GCLP_HICON = -14;
constexpr int GCLP_HMODULE = -16;
constexpr int GCL_CBWNDEXTRA = -18;
constexpr int GCL_CBCLSEXTRA = -20;
constexpr int GCLP_WNDPROC = -24;
constexpr int GCL_STYLE = -26;
constexpr int GCW_ATOM = -32;
constexpr int GCLP_HICONSM = -34;
ULONG_PTR GetClassLongPtrA(HWND hwnd, int index);
ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value);
DWORD GetClassLongA(HWND hwnd, int index);
DWORD SetClassLongA(HWND hwnd, int index, LONG value);

// ---- creation and destruction ----
// Sends, in order: the WH_CBT hook's HCBT_CREATEWND, WM_GETMINMAXINFO (overlapped and sizable windows),
// WM_NCCREATE (FALSE fails the creation), WM_NCCALCSIZE, WM_CREATE (-1 fails the creation: the window gets
// WM_DESTROY and WM_NCDESTROY and null is returned), WM_SIZE, WM_MOVE, WM_PARENTNOTIFY to the parent of a child
// without WS_EX_NOPARENTNOTIFY, and for WS_VISIBLE the messages of ShowWindow. A new child goes to the bottom
// of its siblings' z-order (so the first child created is GW_CHILD and tab order is creation order); a new
// top-level window goes to the top. For a child, `menu` is its identifier.
// WS_CHILD makes a child window only without WS_POPUP. A window with both styles is a top-level pop-up, as
// Windows makes it: the given parent becomes its owner, or rather that window's top-level ancestor (GetParent
// answers the owner, GW_OWNER too), its position is in screen coordinates, it keeps both style bits, and it is
// activated and deactivated like any top-level window. A WS_POPUP window given a child window as its parent is
// likewise owned by that child's top-level ancestor. CW_USEDEFAULT places a top-level window at (100, 100) with
// three quarters of the screen's width and height.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
HWND CreateWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                   HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// In order: HCBT_DESTROYWND, WM_PARENTNOTIFY to the parent, the window hidden, its owned windows destroyed,
// focus and capture taken off it, WM_DESTROY to the window and then to its children (parents before children),
// WM_NCDESTROY to the children and then the window (children before parents), timers killed and posted messages
// dropped, and, when it was active, another window (its owner first) activated.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// ---- the tree ----
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
constexpr UINT GW_ENABLEDPOPUP = 6;
constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;

HWND GetDesktopWindow();
// A child's parent; for a top-level WS_POPUP window its owner; otherwise null.
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);
inline HWND GetNextWindow(HWND hwnd, UINT cmd) { return GetWindow(hwnd, cmd); }
BOOL IsChild(HWND parent, HWND hwnd);
// The owned popup of `owner` that is active, else `owner` itself.
HWND GetLastActivePopup(HWND owner);
// The process id comes from the handle; the thread id is the operating system's id of the window's thread (0 for
// a window of another process).
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
// Top-level windows of this process in z-order (message-only windows excluded).
BOOL EnumWindows(WNDENUMPROC proc, LPARAM param);
// All descendants, depth first, each window before its children. The desktop's (a null parent's) are the
// top-level windows of this process, each followed by its descendants, then those of every peer process that the
// installed transport reaches (win/message_queue.h); a peer's window gives the descendants the transport reports.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);
// Top-level windows of this process; a null name or class matches any.
HWND FindWindowA(LPCSTR className, LPCSTR windowName);
HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);

// ---- window data ----
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;
constexpr int GWL_USERDATA = -21;
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_HWNDPARENT = -8;

// Setting GWL_STYLE or GWL_EXSTYLE sends WM_STYLECHANGING and WM_STYLECHANGED; GWLP_WNDPROC subclasses (the
// old procedure is returned, to be called with CallWindowProcA); GWLP_HWNDPARENT changes a top-level window's
// owner. Non-negative indexes address the class's cbWndExtra bytes (ERROR_INVALID_INDEX past their end).
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLongA(HWND hwnd, int index);
LONG SetWindowLongA(HWND hwnd, int index, LONG value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
int GetDlgCtrlID(HWND hwnd);
int SetDlgCtrlID(HWND hwnd, int id);
DWORD GetWindowContextHelpId(HWND hwnd);
BOOL SetWindowContextHelpId(HWND hwnd, DWORD id);

// Properties: named handles attached to a window (names compare without case; an atom may stand for a name).
BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data);
HANDLE GetPropA(HWND hwnd, LPCSTR name);
HANDLE RemovePropA(HWND hwnd, LPCSTR name);

// ---- text (through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH) ----
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
int GetWindowTextA(HWND hwnd, LPSTR text, int maxCount);
int GetWindowTextLengthA(HWND hwnd);
// The text as DefWindowProcA keeps it, without a message.
int InternalGetWindowText(HWND hwnd, LPSTR text, int maxCount);

// ---- visibility, enabling ----
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;
constexpr int SW_FORCEMINIMIZE = 11;

// Sends WM_SHOWWINDOW when the visibility changes, then moves the window as SetWindowPos with SWP_SHOWWINDOW or
// SWP_HIDEWINDOW. Hiding a window that holds the focus gives the focus to its parent; hiding the active window
// activates another. Answers whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL IsWindowVisible(HWND hwnd);  // the window and all its ancestors have WS_VISIBLE
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
// Sends WM_ENABLE when the state changes; disabling the focus window (or its ancestor) removes the focus.
// Answers whether the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// ---- positions and sizes ----
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;
constexpr UINT SWP_DEFERERASE = 0x2000;
constexpr UINT SWP_ASYNCWINDOWPOS = 0x4000;
// Internal flags of WM_WINDOWPOSCHANGED, as the system sets them.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// Coordinates are in the parent's client area (screen for top-level windows). Sends WM_WINDOWPOSCHANGING (whose
// default handling sends WM_GETMINMAXINFO to overlapped and sizable windows and keeps the size within its
// limits), WM_NCCALCSIZE when the size or frame changes, and WM_WINDOWPOSCHANGED, whose default handling sends
// WM_MOVE and WM_SIZE. Without SWP_NOACTIVATE a top-level window is activated.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);

struct HDWP__;
using HDWP = HDWP__*;
// The positions are applied, in the order given, by EndDeferWindowPos.
HDWP BeginDeferWindowPos(int numWindows);
HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL EndDeferWindowPos(HDWP info);

BOOL GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
BOOL GetClientRect(HWND hwnd, LPRECT rect);  // (0, 0, width, height) of the client area
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
// A null window (or the desktop) stands for the screen. Answers the horizontal offset in the low word and the
// vertical offset in the high word.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
// The deepest visible, enabled window under a screen point; windows of this thread answering HTTRANSPARENT to
// WM_NCHITTEST are looked through.
HWND WindowFromPoint(POINT point);
constexpr UINT CWP_ALL = 0x0000;
constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
constexpr UINT CWP_SKIPDISABLED = 0x0002;
constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;
// The direct child containing a point of the parent's client area; the parent itself when no child does; null
// when the point is outside the parent.
HWND ChildWindowFromPoint(HWND parent, POINT point);
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);

struct WINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
using LPWINDOWPLACEMENT = WINDOWPLACEMENT*;
constexpr UINT WPF_SETMINPOSITION = 0x0001;
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);

// ---- invalidation ----
// The update area of a window is kept as one bounding rectangle. WM_PAINT is not queued: GetMessageA and
// PeekMessageA make one for a visible window with a non-empty update area when no posted message waits, as the
// system does. Without RDW_ALLCHILDREN or RDW_NOCHILDREN, children are included when the window lacks
// WS_CLIPCHILDREN. Hidden windows collect no update area.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL RedrawWindow(HWND hwnd, const RECT* update, HRGN region, UINT flags);
// Sends WM_PAINT at once when the window has an update area.
BOOL UpdateWindow(HWND hwnd);
// With erase set and an erase pending, WM_ERASEBKGND is sent (with the window's device context, clipped to the
// update area).
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);

// ---- focus, activation, capture (per thread) ----
// SetFocus activates the window's top-level ancestor first when it is not active, then sends WM_KILLFOCUS to the
// old focus window (wParam: the new one) and WM_SETFOCUS to the new one (wParam: the old one). A null window
// removes the focus. Answers the window that had the focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Activation sends WM_NCACTIVATE and WM_ACTIVATE (WA_INACTIVE) to the old active window and WM_NCACTIVATE and
// WM_ACTIVATE (WA_ACTIVE) to the new one; the default handling of WM_ACTIVATE gives the window the focus.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
// A peer's window (win/message_queue.h) is brought forward in its own process; it then stays this thread's
// foreground window, while it lives, until the thread brings one of its own forward. Otherwise the foreground
// window is the thread's active window.
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
// Every process of the layer may set the foreground window: answers TRUE for any process id (ASFW_ANY included).
constexpr DWORD ASFW_ANY = 0xFFFFFFFFu;
BOOL AllowSetForegroundWindow(DWORD processId);
// Mouse messages go to the capture window; a change sends WM_CAPTURECHANGED (lParam: the new window) to the old.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// ---- the WH_CBT hook ----
struct HHOOK__;
using HHOOK = HHOOK__*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
constexpr int WH_CBT = 5;
constexpr int HCBT_MOVESIZE = 0;
constexpr int HCBT_MINMAX = 1;
constexpr int HCBT_CREATEWND = 3;
constexpr int HCBT_DESTROYWND = 4;
constexpr int HCBT_ACTIVATE = 5;
constexpr int HCBT_SETFOCUS = 9;
struct CBT_CREATEWNDA {
  CREATESTRUCTA* lpcs;
  HWND hwndInsertAfter;
};
struct CBTACTIVATESTRUCT {
  BOOL fMouse;
  HWND hWndActive;
};
// Only WH_CBT, for the calling thread (threadId 0 or the caller's own), with the codes HCBT_CREATEWND (the window
// exists, nothing has been sent to it yet), HCBT_DESTROYWND, HCBT_ACTIVATE and HCBT_SETFOCUS (wParam: the window
// gaining the focus, lParam: the one losing it). A nonzero answer prevents the action. The newest hook runs
// first; CallNextHookEx runs the next one.
HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
