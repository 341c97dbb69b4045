// The tooltip control: tools, the mouse relayed to it, and tips shown and hidden on the virtual clock.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "user_controls.h"
#include "win/control_tooltip.h"
#include "win/input.h"
#include "win/rect.h"
#include "win/resource.h"
#include "win/timer.h"

namespace qor::win::user {
namespace {

// Keeps a list of tools for a tooltip window and decides which tool's tip is on screen. Mouse
// messages reach Relay, sent by a caller or by RelayProc on a watched window; Relay finds the tool
// under the mouse and starts the show timer. When that timer fires, the window procedure calls
// Show, which gets the text, shows the window, sends TTN_SHOW and starts the hide timer, and Hide
// undoes this. The state's current and shown are indexes into the tool list, so removing a tool
// must adjust them. Notifications are sent synchronously and can run code that changes the tools
// or destroys the tooltip, so code after them checks again.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kHideTimer = 2;
// Milliseconds. The other default delays derive from it: a tip stays for 500 * 10 = 5000 and the
// next tool's tip follows after 500 / 5 = 100.
constexpr UINT kDefaultInitial = 500;
// Names of the two window properties kept on a watched window: the tooltip to relay to, and the
// window procedure that RelayProc replaced.
constexpr const char* kRelayProp = "QorToolTip";
constexpr const char* kRelayProcProp = "QorToolTipProc";

// A tool is identified by the pair hwnd and id. With TTF_IDISHWND in flags, id is itself a window
// handle and that window's client area is the tool; otherwise the tool is rect, in client
// coordinates of hwnd.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE hinst = nullptr;
  std::string text;
  // Set when the owner supplies the text on request; text is then empty until a reply asks for it
  // to be kept.
  bool callback = false;
  LPARAM lParam = 0;
};

struct ToolTipState : WindowExtension {
  std::vector<Tool> tools;
  bool active = true;
  UINT initial = kDefaultInitial;
  UINT autopop = kDefaultInitial * 10;
  UINT reshow = kDefaultInitial / 5;
  int maxWidth = -1;
  COLORREF background = 0;
  COLORREF textColour = 0;
  RECT margin{};
  std::string title;
  // -1 means none, here and in shown. Both index into tools, and they can differ: during the delay
  // current is set while shown is still -1.
  int current = -1;    // the tool under the mouse
  int shown = -1;      // the tool whose tip shows
  bool popped = false; // a button press hid the tip: nothing shows again until the mouse leaves the tool
  DWORD trackPosition = 0;
  HFONT font = nullptr;
};

// The state is created by the first message that needs it. The cast relies on w being a tooltip
// window, as the control slot can hold other kinds of extension.
ToolTipState* StateOf(const WindowPtr& w) {
  if (!w->control) w->control = std::make_unique<ToolTipState>();
  return static_cast<ToolTipState*>(w->control.get());
}

// The V1 size is the smallest structure accepted. It ends before lParam, so code that touches
// lParam must first check that cbSize is larger.
bool Valid(const TOOLINFOA* info) { return info && info->cbSize >= TTTOOLINFOA_V1_SIZE; }

// A linear search where the first match wins. TTM_ADDTOOLA does not check for duplicates, so a
// second tool with the same pair is not found here until the first is deleted.
int FindTool(const ToolTipState& s, HWND hwnd, UINT_PTR id) {
  for (size_t i = 0; i < s.tools.size(); ++i) {
    if (s.tools[i].hwnd == hwnd && s.tools[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// A null or too short structure gives -1, so a caller that gets an index of 0 or more may read
// info without a further check.
int FindTool(const ToolTipState& s, const TOOLINFOA* info) {
  return Valid(info) ? FindTool(s, info->hwnd, info->uId) : -1;
}

// Takes the three forms a text can have: the callback marker, a string resource number, or a
// string to copy. The marker is tested first because it is not a pointer that can be read. A null
// text passes the resource test too, so it is excluded there and leaves the tool with no text.
void SetText(Tool* tool, HINSTANCE hinst, LPCSTR text) {
  tool->callback = false;
  tool->text.clear();
  if (text == LPSTR_TEXTCALLBACKA) {
    tool->callback = true;
  } else if (text && IS_INTRESOURCE(text)) {
    // Zeroed so that a failed load leaves an empty string. Longer resource strings are cut to 1023
    // characters.
    char buffer[1024] = {};
    LoadStringA(hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)), buffer, sizeof buffer);
    tool->text = buffer;
  } else if (text) {
    tool->text = text;
  }
}

// Copies a tool into the caller's structure. The caller must have set cbSize, and for the text
// also lpszText, since both are read here before anything is written through them.
void Fill(const Tool& tool, TOOLINFOA* info, bool withText) {
  info->uFlags = tool.flags;
  info->hwnd = tool.hwnd;
  info->uId = tool.id;
  info->rect = tool.rect;
  info->hinst = tool.hinst;
  // A V1 caller's structure ends before this field, and writing it would overrun the caller's
  // memory.
  if (info->cbSize > TTTOOLINFOA_V1_SIZE) info->lParam = tool.lParam;
  if (!withText) return;
  if (tool.callback) {
    // For a callback tool the pointer itself is the answer. The owner is not asked for the text
    // here; TextOf does that.
    info->lpszText = LPSTR_TEXTCALLBACKA;
  } else if (info->lpszText && info->lpszText != LPSTR_TEXTCALLBACKA && !IS_INTRESOURCE(info->lpszText)) {
    CopyOut(tool.text, info->lpszText, 80);  // the buffer the message's contract promises
  }
}

// The tool's area on the screen.
RECT ScreenRect(const Tool& tool) {
  RECT r{};
  if (tool.flags & TTF_IDISHWND) {
    auto window = reinterpret_cast<HWND>(tool.id);
    GetClientRect(window, &r);
    // The RECT is passed as two points, its corners, and the null target window means screen
    // coordinates.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  r = tool.rect;
  MapWindowPoints(tool.hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Where tools overlap, the one added first wins. A tool whose window is gone is skipped but stays
// in the list, so the indexes do not move.
int ToolAt(const ToolTipState& s, POINT screen) {
  for (size_t i = 0; i < s.tools.size(); ++i) {
    const Tool& tool = s.tools[i];
    // The window that must exist is the tool's own with TTF_IDISHWND, otherwise the one its
    // rectangle is measured in.
    if ((tool.flags & TTF_IDISHWND) ? !IsWindow(reinterpret_cast<HWND>(tool.id)) : !IsWindow(tool.hwnd)) continue;
    RECT r = ScreenRect(tool);
    if (PtInRect(&r, screen)) return static_cast<int>(i);
  }
  return -1;
}

// The receiver runs before this returns and may add or delete tools or destroy the tooltip, so
// callers must not rely on older references into the list afterwards.
void NotifyTool(HWND tooltip, const Tool& tool, UINT code) {
  if (!IsWindow(tool.hwnd)) return;
  NMHDR nm{tooltip, tool.id, code};
  SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&nm));
}

// The tip's text; a callback tool is asked (TTN_GETDISPINFOA).
std::string TextOf(HWND tooltip, ToolTipState& s, int index) {
  // A copy, because the owner may change the tool list while it handles the notification, which
  // could leave a reference dangling.
  Tool tool = s.tools[static_cast<size_t>(index)];
  if (!tool.callback) return tool.text;
  // Zeroed, so if nobody answers, lpszText is null and szText is empty, and the result is an empty
  // text that Show does not display.
  NMTTDISPINFOA info{};
  info.hdr = {tooltip, tool.id, TTN_GETDISPINFOA};
  info.hinst = tool.hinst;
  info.uFlags = tool.flags;
  info.lParam = tool.lParam;
  if (IsWindow(tool.hwnd)) SendMessageA(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
  std::string text;
  // The owner may answer with a resource number, with a pointer to a string, or by writing into
  // szText. The number must be recognised before the pointer branch reads from it.
  if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKA && IS_INTRESOURCE(info.lpszText)) {
    char buffer[1024] = {};
    LoadStringA(info.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info.lpszText)), buffer, sizeof buffer);
    text = buffer;
  } else if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKA) {
    text = info.lpszText;
  } else {
    // szText has a fixed size and the owner may have filled it completely, so the last byte is
    // forced to end the string.
    info.szText[sizeof info.szText - 1] = '\0';
    text = info.szText;
  }
  // With TTF_DI_SETITEM the answer becomes the tool's own text and the owner is not asked again.
  // The tool is looked up anew by hwnd and id because its index may have changed during the
  // notification.
  if ((info.uFlags & TTF_DI_SETITEM) && Find(tooltip)) {
    int again = FindTool(s, tool.hwnd, tool.id);
    if (again >= 0) {
      s.tools[static_cast<size_t>(again)].callback = false;
      s.tools[static_cast<size_t>(again)].text = text;
    }
  }
  return text;
}

// Also stops the hide timer when no tip shows, so it may be called at any time.
void Hide(HWND hwnd, ToolTipState& s) {
  KillTimer(hwnd, kHideTimer);
  if (s.shown < 0) return;
  Tool tool = s.tools[static_cast<size_t>(s.shown)];
  // Cleared before the window is hidden and TTN_POP goes out, so a Hide called from the owner's
  // handler returns at once and no second TTN_POP is sent.
  s.shown = -1;
  ShowWindow(hwnd, SW_HIDE);
  NotifyTool(hwnd, tool, TTN_POP);
}

// With timed set, the tip goes away by itself after autopop. Without it no hide timer is started,
// though one already running for the same tool goes on.
void Show(HWND hwnd, ToolTipState& s, int index, bool timed) {
  KillTimer(hwnd, kShowTimer);
  if (index < 0 || index >= static_cast<int>(s.tools.size())) return;
  std::string text = TextOf(hwnd, s, index);
  // The text is fetched before the old tip is hidden, so when it is empty a tip already on screen
  // stays. The owner may also have destroyed the tooltip while answering.
  if (!Find(hwnd) || text.empty()) return;
  if (s.shown >= 0 && s.shown != index) Hide(hwnd, s);
  SetWindowTextA(hwnd, text.c_str());
  // Read after the old tip is hidden. Refreshing the tool that already shows changes the text but
  // sends no further TTN_SHOW.
  bool wasShown = s.shown == index;
  s.shown = index;
  ShowWindow(hwnd, SW_SHOWNA);
  if (!wasShown) NotifyTool(hwnd, s.tools[static_cast<size_t>(index)], TTN_SHOW);
  // The TTN_SHOW handler may have destroyed the window, so it is looked up before a timer is set
  // on it.
  if (timed && Find(hwnd)) SetTimer(hwnd, kHideTimer, s.autopop, nullptr);
}

void Deactivate(HWND hwnd, ToolTipState& s) {
  KillTimer(hwnd, kShowTimer);
  Hide(hwnd, s);
  // Forgetting the tool makes the first mouse move over it after reactivation count as entering
  // it, which starts the delay afresh.
  s.current = -1;
}

// A mouse message relayed: the tool under the mouse decides what shows.
void Relay(HWND hwnd, ToolTipState& s, const MSG& msg) {
  if (!s.active || !IsWindow(msg.hwnd)) return;
  switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
      // The signed macros keep negative coordinates, found on monitors left of or above the
      // primary one. WM_NCMOUSEMOVE already carries screen coordinates, so just the client message
      // is converted.
      POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      if (msg.message == WM_MOUSEMOVE) ClientToScreen(msg.hwnd, &screen);
      int tool = ToolAt(s, screen);
      // Moves inside the same tool do not restart the delay: entering at 0 ms and moving at 200 ms
      // still shows the tip at 500 ms by default.
      if (tool == s.current) return;
      // Read before Hide clears shown. Coming from a tool whose tip was visible uses the short
      // reshow delay, 100 instead of 500 ms by default.
      bool wasShowing = s.shown >= 0;
      s.current = tool;
      s.popped = false;
      KillTimer(hwnd, kShowTimer);
      Hide(hwnd, s);
      if (tool >= 0) SetTimer(hwnd, kShowTimer, wasShowing ? s.reshow : s.initial, nullptr);
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
      KillTimer(hwnd, kShowTimer);
      Hide(hwnd, s);
      // current stays as it is, so further moves over this tool return early and cannot clear
      // popped.
      s.popped = true;
      return;
    default: return;
  }
}

// A window watched with TTF_SUBCLASS relays its mouse messages to the tooltip.
LRESULT RelayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kRelayProcProp));
  if (!previous) return DefWindowProcA(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
      auto tooltip = static_cast<HWND>(GetPropA(hwnd, kRelayProp));
      if (tooltip && IsWindow(tooltip)) {
        // The message is rebuilt with this window's handle and its lParam unchanged, as Relay
        // needs both to turn client coordinates into screen coordinates.
        MSG msg{hwnd, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
        GetCursorPos(&msg.pt);
        SendMessageA(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
      }
      break;
    }
    case WM_NCDESTROY:
      // This is the last message a window gets, so the procedure and both properties are put back
      // here. The local previous still holds the procedure for the call below.
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      RemovePropA(hwnd, kRelayProp);
      RemovePropA(hwnd, kRelayProcProp);
      break;
    default: break;
  }
  return CallWindowProcA(previous, hwnd, message, wParam, lParam);
}

// With TTF_IDISHWND the tool's own window is watched, otherwise its owner. A window has room for
// one tooltip, so the last one to watch it gets the mouse messages.
void Watch(HWND tooltip, const Tool& tool) {
  if (!(tool.flags & TTF_SUBCLASS)) return;
  HWND window = (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
  if (!IsWindow(window)) return;
  SetPropA(window, kRelayProp, tooltip);
  // The procedure is replaced just once. Doing it again for a second tool would save RelayProc as
  // its own predecessor, and it would then call itself without end.
  if (!GetPropA(window, kRelayProcProp)) {
    LONG_PTR previous = SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RelayProc));
    SetPropA(window, kRelayProcProp, reinterpret_cast<HANDLE>(previous));
  }
}

// Does nothing if another tooltip has taken over the window since.
void Unwatch(HWND tooltip, const Tool& tool) {
  if (!(tool.flags & TTF_SUBCLASS)) return;
  HWND window = (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
  if (!IsWindow(window) || static_cast<HWND>(GetPropA(window, kRelayProp)) != tooltip) return;
  RemovePropA(window, kRelayProp);
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kRelayProcProp));
  // The old procedure is restored only while RelayProc is still the outermost one; otherwise a
  // procedure installed later would be cut off. In that case its property stays, and RelayProc
  // goes on passing messages through.
  if (previous && reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)) == &RelayProc) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropA(window, kRelayProcProp);
  }
}

void RemoveTool(HWND hwnd, ToolTipState& s, int index) {
  // Done while index still fits the list, since Hide reads the tool from it to send TTN_POP.
  if (s.shown == index) Hide(hwnd, s);
  if (s.current == index) {
    KillTimer(hwnd, kShowTimer);
    s.current = -1;
  }
  Tool tool = s.tools[static_cast<size_t>(index)];
  s.tools.erase(s.tools.begin() + index);
  // Later tools move down by one: with shown at 3, deleting tool 1 makes it 2.
  if (s.shown > index) --s.shown;
  if (s.current > index) --s.current;
  bool stillWatched = std::any_of(s.tools.begin(), s.tools.end(), [&](const Tool& t) {
    return (t.flags & TTF_SUBCLASS) && t.hwnd == tool.hwnd && t.id == tool.id;
  });
  if (!stillWatched) Unwatch(hwnd, tool);
}

}  // namespace

LRESULT ToolTipWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  ToolTipState* s = StateOf(w);
  switch (message) {
    case WM_NCCREATE:
      w->exStyle |= WS_EX_TOOLWINDOW;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_DESTROY:
      KillTimer(hwnd, kShowTimer);
      KillTimer(hwnd, kHideTimer);
      // Must come before the list is cleared, as the tools tell which windows hold this tooltip's
      // handle.
      for (const Tool& tool : s->tools) Unwatch(hwnd, tool);
      s->tools.clear();
      s->shown = s->current = -1;
      return 0;
    // Mouse input goes through the tip to the window of the same thread beneath it, so a tip under
    // the pointer does not take the mouse away from its tool.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_SETFONT: s->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_TIMER:
      if (wParam == kShowTimer) {
        // Window timers repeat until killed, and the tip should show once per delay.
        KillTimer(hwnd, kShowTimer);
        if (s->active && !s->popped && s->current >= 0) Show(hwnd, *s, s->current, true);
      } else if (wParam == kHideTimer) {
        Hide(hwnd, *s);
      }
      return 0;

    case TTM_ACTIVATE:
      s->active = wParam != 0;
      if (!s->active) Deactivate(hwnd, *s);
      return 0;
    case TTM_SETDELAYTIME: {
      // The time is the low word read as signed, so 0xFFFF is -1 and selects the default, and
      // 32767 ms is the longest delay.
      int value = static_cast<SHORT>(LOWORD(lParam));
      UINT time = value < 0 ? kDefaultInitial : static_cast<UINT>(value);
      switch (wParam) {
        case TTDT_AUTOMATIC:
          s->initial = time;
          // An automatic time of 1000 gives initial 1000, autopop 10000 and reshow 200.
          s->autopop = time * 10;
          s->reshow = time / 5;
          break;
        case TTDT_INITIAL: s->initial = value < 0 ? kDefaultInitial : time; break;
        case TTDT_AUTOPOP: s->autopop = value < 0 ? kDefaultInitial * 10 : time; break;
        case TTDT_RESHOW: s->reshow = value < 0 ? kDefaultInitial / 5 : time; break;
        default: break;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      switch (wParam) {
        case TTDT_AUTOPOP: return s->autopop;
        case TTDT_RESHOW: return s->reshow;
        default: return s->initial;
      }
    case TTM_ADDTOOLA: {
      auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
      if (!Valid(info)) return FALSE;
      Tool tool;
      tool.flags = info->uFlags;
      tool.hwnd = info->hwnd;
      tool.id = info->uId;
      tool.rect = info->rect;
      tool.hinst = info->hinst;
      if (info->cbSize > TTTOOLINFOA_V1_SIZE) tool.lParam = info->lParam;
      SetText(&tool, info->hinst, info->lpszText);
      s->tools.push_back(tool);
      Watch(hwnd, tool);
      return TRUE;
    }
    case TTM_DELTOOLA: {
      int index = FindTool(*s, reinterpret_cast<const TOOLINFOA*>(lParam));
      if (index >= 0) RemoveTool(hwnd, *s, index);
      return 0;
    }
    case TTM_NEWTOOLRECTA: {
      auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
      int index = FindTool(*s, info);
      if (index >= 0) s->tools[static_cast<size_t>(index)].rect = info->rect;
      return 0;
    }
    case TTM_GETTOOLINFOA: {
      auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
      int index = FindTool(*s, info);
      if (index < 0) return FALSE;
      Fill(s->tools[static_cast<size_t>(index)], info, true);
      return TRUE;
    }
    case TTM_SETTOOLINFOA: {
      auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
      int index = FindTool(*s, info);
      if (index < 0) return 0;
      // hwnd and id are the key the tool was found by and stay as they are. Watch runs again below
      // in case TTF_SUBCLASS has just been added.
      Tool& tool = s->tools[static_cast<size_t>(index)];
      tool.flags = info->uFlags;
      tool.rect = info->rect;
      tool.hinst = info->hinst;
      if (info->cbSize > TTTOOLINFOA_V1_SIZE) tool.lParam = info->lParam;
      SetText(&tool, info->hinst, info->lpszText);
      Watch(hwnd, tool);
      return 0;
    }
    case TTM_HITTESTA: {
      auto* info = reinterpret_cast<TTHITTESTINFOA*>(lParam);
      if (!info || !IsWindow(info->hwnd)) return FALSE;
      POINT screen = info->pt;
      ClientToScreen(info->hwnd, &screen);
      int index = ToolAt(*s, screen);
      if (index < 0) return FALSE;
      // A caller that leaves ti.cbSize at 0 still learns that a tool was hit, but gets no details.
      if (info->ti.cbSize >= TTTOOLINFOA_V1_SIZE) Fill(s->tools[static_cast<size_t>(index)], &info->ti, true);
      return TRUE;
    }
    case TTM_GETTEXTA: {
      auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
      int index = FindTool(*s, info);
      if (index < 0 || !info->lpszText || info->lpszText == LPSTR_TEXTCALLBACKA) return 0;
      std::string text = TextOf(hwnd, *s, index);
      int room = wParam ? static_cast<int>(wParam) : 80;
      CopyOut(text, info->lpszText, room);
      return 0;
    }
    case TTM_UPDATETIPTEXTA: {
      auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
      int index = FindTool(*s, info);
      if (index < 0) return 0;
      SetText(&s->tools[static_cast<size_t>(index)], info->hinst, info->lpszText);
      if (s->shown == index) Show(hwnd, *s, index, false);
      return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(s->tools.size());
    case TTM_ENUMTOOLSA: {
      auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
      if (!Valid(info) || wParam >= s->tools.size()) return FALSE;
      Fill(s->tools[wParam], info, true);
      return TRUE;
    }
    case TTM_GETCURRENTTOOLA: {
      if (s->shown < 0) return FALSE;
      auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
      // The answer tells whether a tip shows, so lParam may be null when that is all the caller
      // wants.
      if (Valid(info)) Fill(s->tools[static_cast<size_t>(s->shown)], info, true);
      return TRUE;
    }
    case TTM_WINDOWFROMPOINT: {
      auto* p = reinterpret_cast<const POINT*>(lParam);
      return p ? reinterpret_cast<LRESULT>(WindowFromPoint(*p)) : 0;
    }
    case TTM_RELAYEVENT:
      if (auto* msg = reinterpret_cast<const MSG*>(lParam)) Relay(hwnd, *s, *msg);
      return 0;
    // Tracking shows a tip at once and without a hide timer, whatever active and popped say.
    // Switching it off hides the tip that shows, whichever tool lParam names.
    case TTM_TRACKACTIVATE: {
      int index = FindTool(*s, reinterpret_cast<const TOOLINFOA*>(lParam));
      if (wParam && index >= 0) {
        Show(hwnd, *s, index, false);
      } else if (!wParam) {
        Hide(hwnd, *s);
      }
      return 0;
    }
    case TTM_TRACKPOSITION: s->trackPosition = static_cast<DWORD>(lParam); return 0;
    case TTM_SETTIPBKCOLOR: s->background = static_cast<COLORREF>(wParam); return 0;
    case TTM_SETTIPTEXTCOLOR: s->textColour = static_cast<COLORREF>(wParam); return 0;
    case TTM_GETTIPBKCOLOR: return s->background;
    case TTM_GETTIPTEXTCOLOR: return s->textColour;
    case TTM_SETMAXTIPWIDTH: {
      int old = s->maxWidth;
      s->maxWidth = static_cast<int>(lParam);
      return old;
    }
    case TTM_GETMAXTIPWIDTH: return s->maxWidth;
    case TTM_SETMARGIN:
      if (lParam) s->margin = *reinterpret_cast<const RECT*>(lParam);
      return 0;
    case TTM_GETMARGIN:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = s->margin;
      return 0;
    case TTM_SETTITLEA:
      s->title = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      return TRUE;
    case TTM_POP: Hide(hwnd, *s); return 0;
    case TTM_POPUP:
      // Skips the show delay and does not look at popped.
      if (s->current >= 0) Show(hwnd, *s, s->current, true);
      return 0;
    case TTM_UPDATE:
      // Runs the text lookup again, so a callback tool's owner is asked anew; a hide timer already
      // running is not restarted.
      if (s->shown >= 0) Show(hwnd, *s, s->shown, false);
      return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace qor::win::user
