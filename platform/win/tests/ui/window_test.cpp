// Windows: classes, creation and destruction, the tree, window data, subclassing, positions.
#include <unistd.h>

#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include "support/message_log.h"
#include "ui_fixture.h"
#include "win/gdi.h"
#include "win/thread.h"

namespace qor::test {
namespace {

using WindowTest = UiTest;

// Checks the window calls as a program sees them: their answers, the last error, and the messages
// that reach a window procedure, with their order. Windows come mostly from the fixture's MakeTop
// and MakeChild. A test then watches them through a MessageLog, or through a handler given to
// SetTestHandler, where a returned value becomes the answer to the message and std::nullopt leaves
// it to the usual handling. The subclass procedures share two pointers at file level, which must
// hold the replaced procedures before messages are passed on. Rectangle helpers and screen metrics
// come last.
bool Same(const RECT& a, RECT b) { return EqualRect(&a, &b) != FALSE; }

// Keeps the window and message of each log entry in the order recorded and drops the parameters,
// so one comparison covers a sequence that runs across several windows.
std::vector<std::pair<HWND, UINT>> Pairs(const MessageLog& log) {
  std::vector<std::pair<HWND, UINT>> out;
  for (const auto& e : log.entries()) out.emplace_back(e.hwnd, e.message);
  return out;
}

TEST_F(WindowTest, HandlesCarryTheProcessIdAndAreNeverReused) {
  HWND a = MakeTop("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(win::ProcessIdOfWindow(a), static_cast<DWORD>(getpid()));
  DestroyWindow(a);
  EXPECT_FALSE(IsWindow(a));
  // Made straight after the destruction, when a table that hands out freed slots again would be
  // likeliest to give the same handle.
  HWND b = MakeTop("b");
  EXPECT_NE(a, b);
  EXPECT_TRUE(IsWindow(GetDesktopWindow()));
  // The desktop belongs to no process, which shows as process id 0.
  EXPECT_EQ(win::ProcessIdOfWindow(GetDesktopWindow()), 0u);
  // A handle of another process that does not run is not a window. The process id lies above the kernel's
  // highest (PID_MAX_LIMIT, 2^22 on 64-bit), so no peer can listen for it: a neighbouring id such as getpid() + 1
  // may be another test program of the same desktop, whose first window has this very serial and answers that it
  // is one.
  constexpr std::uintptr_t kNoProcess = 0x7FFFFFFF;
  // The process id sits in the upper 32 bits and the window's serial below it. The shift needs the
  // 64-bit type of kNoProcess; on a plain int it would overflow.
  HWND foreign = reinterpret_cast<HWND>((kNoProcess << 32) | 0x100);
  EXPECT_FALSE(IsWindow(foreign));
}

// Each thread keeps the last window it found: a window destroyed is no window to a thread that found it just before,
// nor is its handle one once a new window has been made.
TEST_F(WindowTest, AWindowDestroyedIsNoWindowToAThreadThatFoundItJustBefore) {
  HWND w = MakeTop("w");
  // The first latch keeps this thread from destroying the window until the other has looked it up;
  // the second keeps the other from asking again until the window is gone and a new one exists.
  std::latch found(1), destroyed(1);
  bool before = false, after = true, fresh = false;
  HWND next = nullptr;
  std::thread asker([&] {
    before = IsWindow(w) != FALSE;
    found.count_down();
    destroyed.wait();
    after = IsWindow(w) != FALSE;
    fresh = IsWindow(next) != FALSE;
  });
  found.wait();
  EXPECT_TRUE(IsWindow(w));
  DestroyWindow(w);
  EXPECT_FALSE(IsWindow(w));
  // Written before the latch is released and read by the other thread only after its wait, so the
  // plain variable needs no lock.
  next = MakeTop("next");
  destroyed.count_down();
  asker.join();
  EXPECT_TRUE(before);
  EXPECT_FALSE(after);
  EXPECT_TRUE(fresh);
  EXPECT_NE(next, w);
}

TEST_F(WindowTest, ClassRegistrationLookUpAndUnregistration) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "QorClassTest";
  wc.cbWndExtra = 16;
  ATOM atom = RegisterClassA(&wc);
  // Atoms for names start at 0xC000; the values below are left for integer atoms.
  ASSERT_GE(atom, 0xC000);
  // A second registration under the same name answers 0 and leaves the first in place, as the
  // look-up below shows.
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

  WNDCLASSA found{};
  ASSERT_TRUE(GetClassInfoA(nullptr, "qorclasstest", &found));  // names compare without case
  EXPECT_EQ(found.cbWndExtra, 16);
  EXPECT_TRUE(GetClassInfoA(nullptr, "Button", &found));  // a system class
  EXPECT_TRUE(GetClassInfoA(nullptr, WC_DIALOG, &found));
  // Dialog windows keep the dialog manager's own data in these extra bytes, so the system class
  // must reserve exactly this many.
  EXPECT_EQ(found.cbWndExtra, DLGWINDOWEXTRA);

  // The atom stands in for the class name here; GetClassNameA must still give the registered
  // spelling.
  HWND w = CreateWindowExA(0, MAKEINTATOM(atom), "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  char name[32];
  // The count leaves out the terminating zero: QorClassTest has 12 characters.
  EXPECT_EQ(GetClassNameA(w, name, sizeof name), 12);
  EXPECT_STREQ(name, "QorClassTest");
  // A class cannot go while a window of it exists. The same call succeeds below, once the window
  // is destroyed.
  EXPECT_FALSE(UnregisterClassA("QorClassTest", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClassA("QorClassTest", nullptr));
  EXPECT_FALSE(GetClassInfoA(nullptr, "QorClassTest", &found));
  EXPECT_EQ(CreateWindowExA(0, "QorClassTest", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(WindowTest, CreationSendsItsMessagesInOrder) {
  MessageLog log;
  std::vector<UINT> seen;
  SetTestHandler([&](HWND hwnd, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    // The GetWindowTextA call below sends WM_GETTEXT from inside WM_CREATE; recorded, it would
    // break into the creation sequence.
    if (message != WM_GETTEXT) seen.push_back(message);
    if (message == WM_CREATE) {
      // For WM_CREATE, lParam points to the creation data, which carries the caption and the last
      // argument of CreateWindowExA unchanged.
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      EXPECT_STREQ(cs->lpszName, "Caption");
      EXPECT_EQ(cs->lpCreateParams, reinterpret_cast<void*>(0x1234));
      char text[16];
      GetWindowTextA(hwnd, text, sizeof text);  // WM_NCCREATE's default handling kept the text
      EXPECT_STREQ(text, "Caption");
    }
    return std::nullopt;
  });
  HWND w = CreateWindowExA(0, kTestClass, "Caption", WS_POPUP | WS_VISIBLE, 10, 20, 100, 50, nullptr, nullptr,
                           nullptr, reinterpret_cast<void*>(0x1234));
  ASSERT_NE(w, nullptr);
  // Just the first five messages are compared in order. Those from showing and activating the
  // window come after them and are looked for separately.
  std::vector<UINT> creation(seen.begin(), seen.begin() + 5);
  EXPECT_EQ(creation, (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  // WS_VISIBLE: the window is shown (and, being top-level, activated) after creation.
  EXPECT_NE(std::find(seen.begin(), seen.end(), WM_SHOWWINDOW), seen.end());
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_TRUE(IsWindowVisible(w));
}

TEST_F(WindowTest, CreateFailsWhenWmCreateAnswersMinusOne) {
  std::vector<UINT> seen;
  SetTestHandler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    seen.push_back(message);
    if (message == WM_CREATE) return -1;
    return std::nullopt;
  });
  EXPECT_EQ(CreateWindowExA(0, kTestClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  ASSERT_GE(seen.size(), 2u);
  // By the time of WM_CREATE the window is set up, so refusing there takes it through both
  // destruction messages. The end of the sequence is checked, whatever came before it.
  EXPECT_EQ(seen[seen.size() - 2], static_cast<UINT>(WM_DESTROY));
  EXPECT_EQ(seen.back(), static_cast<UINT>(WM_NCDESTROY));
}

TEST_F(WindowTest, CreateFailsWhenWmNcCreateRefuses) {
  std::vector<UINT> seen;
  SetTestHandler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    seen.push_back(message);
    if (message == WM_NCCREATE) return FALSE;
    return std::nullopt;
  });
  EXPECT_EQ(CreateWindowExA(0, kTestClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  // Refusing at WM_NCCREATE stops earlier than the -1 from WM_CREATE in the test above: there is
  // no WM_DESTROY, just the final WM_NCDESTROY.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_NCCREATE, WM_NCDESTROY}));
}

TEST_F(WindowTest, DestroySendsWmDestroyParentsFirstAndWmNcDestroyChildrenFirst) {
  HWND parent = MakeTop("parent");
  HWND first = MakeChild(parent, 1);
  HWND grandchild = MakeChild(first, 11);
  HWND second = MakeChild(parent, 2);
  MessageLog log;
  // Watching starts once the tree is built, so the log holds nothing from its creation.
  for (HWND h : {parent, first, grandchild, second}) log.Watch(h);
  // Destroying a shown window also hides it and moves activation and focus. Those messages are
  // left out so that the two destruction messages can be compared exactly.
  log.Ignore({WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE,
              WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS, WM_PARENTNOTIFY, WM_ERASEBKGND, WM_PAINT});
  ASSERT_TRUE(DestroyWindow(parent));
  // WM_DESTROY runs down the tree, a parent before its children, while every window still exists.
  // WM_NCDESTROY runs back up: the grandchild before first, and the parent last.
  std::vector<std::pair<HWND, UINT>> expected = {
      {parent, WM_DESTROY},        {first, WM_DESTROY},     {grandchild, WM_DESTROY}, {second, WM_DESTROY},
      {grandchild, WM_NCDESTROY}, {first, WM_NCDESTROY},   {second, WM_NCDESTROY},   {parent, WM_NCDESTROY},
  };
  EXPECT_EQ(Pairs(log), expected) << log.Dump();
  for (HWND h : {parent, first, grandchild, second}) EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, DestroyingAWindowDestroysItsOwnedWindowsFirst) {
  HWND owner = MakeTop("owner");
  HWND owned = MakeTop("owned", WS_POPUP | WS_VISIBLE, owner);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  EXPECT_EQ(GetParent(owned), owner);  // a popup's GetParent is its owner
  MessageLog log;
  log.Watch(owner);
  log.Watch(owned);
  log.Ignore({WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE,
              WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS, WM_ERASEBKGND, WM_PAINT});
  DestroyWindow(owner);
  // Other than with children, the two passes do not interleave: the owned window is finished,
  // WM_NCDESTROY included, before the owner gets its WM_DESTROY.
  std::vector<std::pair<HWND, UINT>> expected = {
      {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {owner, WM_DESTROY}, {owner, WM_NCDESTROY}};
  EXPECT_EQ(Pairs(log), expected) << log.Dump();
}

TEST_F(WindowTest, ChildCreationAndDestructionNotifyTheParent) {
  HWND parent = MakeTop();
  MessageLog log;
  log.Watch(parent, MessageLog::Role::kParent);
  HWND child = MakeChild(parent, 7);
  HWND quiet = CreateWindowExA(WS_EX_NOPARENTNOTIFY, kTestClass, "", WS_CHILD, 0, 0, 5, 5, parent,
                               reinterpret_cast<HMENU>(8), nullptr, nullptr);
  DestroyWindow(child);
  DestroyWindow(quiet);
  auto notes = log.Only(WM_PARENTNOTIFY);
  // Two children are created and destroyed, which could make four notes; WS_EX_NOPARENTNOTIFY
  // silences both of the second child's.
  ASSERT_EQ(notes.size(), 2u) << log.Dump();
  // The low word holds the event and the high word the child's identifier, 7; lParam carries the
  // child's handle.
  EXPECT_EQ(notes[0].wParam, MAKEWPARAM(WM_CREATE, 7));
  EXPECT_EQ(notes[0].lParam, reinterpret_cast<LPARAM>(child));
  EXPECT_EQ(notes[1].wParam, MAKEWPARAM(WM_DESTROY, 7));
}

TEST_F(WindowTest, TreeWalksInZOrderWithChildrenInCreationOrder) {
  HWND parent = MakeTop();
  HWND a = MakeChild(parent, 1);
  HWND b = MakeChild(parent, 2);
  HWND c = MakeChild(parent, 3);
  // GW_CHILD gives the topmost child. New children go below their siblings, so the first one made
  // stays on top.
  EXPECT_EQ(GetWindow(parent, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), a);
  EXPECT_EQ(GetWindow(b, GW_HWNDLAST), c);
  EXPECT_EQ(GetParent(b), parent);
  EXPECT_EQ(GetAncestor(b, GA_ROOT), parent);
  EXPECT_EQ(GetAncestor(parent, GA_PARENT), GetDesktopWindow());
  EXPECT_TRUE(IsChild(parent, b));
  EXPECT_FALSE(IsChild(b, parent));
  EXPECT_EQ(GetDlgItem(parent, 2), b);
  EXPECT_EQ(GetDlgCtrlID(c), 3);

  // Raises c to the top, which makes the order c, a, b.
  SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), c);
  // The second argument names the window to stand behind, so c now follows a: a, c, b.
  SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);

  HWND other = MakeTop("other");
  // SetParent answers the previous parent. The move also sets up the refusal below: with b under
  // other, putting other under b would close a circle.
  EXPECT_EQ(SetParent(b, other), parent);
  EXPECT_EQ(GetParent(b), other);
  EXPECT_FALSE(IsChild(parent, b));
  EXPECT_EQ(SetParent(other, b), nullptr);  // a window cannot go below its own child
}

TEST_F(WindowTest, ThreadAndProcessOfAWindowAndItsLastActivePopup) {
  HWND owner = MakeTop("owner");
  DWORD pid = 0;
  EXPECT_EQ(GetWindowThreadProcessId(owner, &pid), GetCurrentThreadId());
  // The thread id is the kernel's own, so it also differs between threads of different processes.
  EXPECT_EQ(GetCurrentThreadId(), static_cast<DWORD>(gettid()));
  EXPECT_EQ(pid, static_cast<DWORD>(getpid()));
  // Asked from another thread, the window still names the thread that made it.
  DWORD mine = GetCurrentThreadId();
  DWORD seen = 0, asking = 0;
  // Joined at once, so both variables are written before they are read below.
  std::thread([&] {
    asking = GetCurrentThreadId();
    seen = GetWindowThreadProcessId(owner, nullptr);
  }).join();
  EXPECT_EQ(seen, mine);
  EXPECT_NE(asking, mine);
  // With no popup of its own, the owner itself is the answer; the popup made next is shown and
  // active and takes its place.
  EXPECT_EQ(GetLastActivePopup(owner), owner);
  HWND popup = MakeTop("popup", WS_POPUP | WS_VISIBLE, owner);
  EXPECT_EQ(GetLastActivePopup(owner), popup);
}

TEST_F(WindowTest, EnumerationAndFinding) {
  HWND top = MakeTop("Finder");
  HWND a = MakeChild(top, 1);
  HWND inner = MakeChild(a, 2);
  HWND b = MakeChild(top, 3, WS_CHILD, "STATIC", "label");
  std::vector<HWND> children;
  // The callback is a plain function pointer and can capture nothing, so the vector travels
  // through the LPARAM. Answering TRUE keeps the enumeration going.
  EnumChildWindows(
      top,
      [](HWND hwnd, LPARAM p) {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  // The walk goes into a child before moving to the next sibling, so inner comes between a and b.
  EXPECT_EQ(children, (std::vector<HWND>{a, inner, b}));
  // The title is Finder: window text compares without case, as class names do.
  EXPECT_EQ(FindWindowA(kTestClass, "finder"), top);
  EXPECT_EQ(FindWindowA(nullptr, "Finder"), top);
  EXPECT_EQ(FindWindowA("STATIC", nullptr), nullptr);  // only top-level windows
  EXPECT_EQ(FindWindowExA(top, nullptr, "Static", "label"), b);
  // The search begins behind a, and null for class and title matches any window. The answer is the
  // next sibling b, not inner, because only direct children are searched.
  EXPECT_EQ(FindWindowExA(top, a, nullptr, nullptr), b);
  // A window made below HWND_MESSAGE is not among the top-level windows: FindWindowA misses it,
  // and it is found by naming HWND_MESSAGE as the parent.
  HWND messageOnly = CreateWindowExA(0, kTestClass, "mo", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  EXPECT_EQ(FindWindowA(nullptr, "mo"), nullptr);
  EXPECT_EQ(FindWindowExA(HWND_MESSAGE, nullptr, nullptr, "mo"), messageOnly);
}

TEST_F(WindowTest, WindowLongsAndExtraBytes) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "QorExtraBytes";
  wc.cbWndExtra = 12;
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(WS_EX_TOOLWINDOW, "QorExtraBytes", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  // Setting answers the previous value, which is 0 because extra bytes start cleared.
  EXPECT_EQ(SetWindowLongA(w, 0, 0x11223344), 0);
  EXPECT_EQ(GetWindowLongA(w, 0), 0x11223344);
  // The pointer-sized value takes bytes 4 to 11, so with the long at 0 to 3 the 12 bytes are
  // exactly full and neither overwrites the other.
  EXPECT_EQ(SetWindowLongPtrA(w, 4, 0x55), 0);
  EXPECT_EQ(GetWindowLongPtrA(w, 4), 0x55);
  // A long at index 10 would need bytes up to 13. The start lies within the 12 bytes but the end
  // does not, and the end decides.
  EXPECT_EQ(GetWindowLongA(w, 10), 0);  // past the 12 bytes
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_EXSTYLE)), WS_EX_TOOLWINDOW);
  SetWindowLongPtrA(w, GWLP_USERDATA, 42);
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 42);
  DestroyWindow(w);
  UnregisterClassA("QorExtraBytes", nullptr);
}

TEST_F(WindowTest, ChangingTheStyleSendsStyleChangingAndChanged) {
  HWND w = MakeTop("styles", WS_POPUP);
  std::vector<std::pair<UINT, WPARAM>> seen;
  SetTestHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_STYLECHANGING) {
      seen.emplace_back(message, wParam);
      // The handler may change the new style.
      reinterpret_cast<STYLESTRUCT*>(lParam)->styleNew |= WS_BORDER;
    }
    if (message == WM_STYLECHANGED) seen.emplace_back(message, wParam);
    return std::nullopt;
  });
  SetWindowLongA(w, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_DISABLED));
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, WPARAM>>{{WM_STYLECHANGING, static_cast<WPARAM>(GWL_STYLE)},
                                                        {WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE)}}));
  // The call asked for WS_POPUP and WS_DISABLED only. WS_BORDER comes from the handler, so the
  // style stored is the one WM_STYLECHANGING left in the structure.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)), WS_POPUP | WS_DISABLED | WS_BORDER);
  // The enabled state is read from the style bit, so setting WS_DISABLED this way works without
  // EnableWindow.
  EXPECT_FALSE(IsWindowEnabled(w));
}

// A subclass chain: each procedure handles one message and passes the rest to the one it replaced.
WNDPROC firstOriginal = nullptr;
// Holds what SecondSubclass replaced, which is FirstSubclass. Hooking in the other order would
// swap the contents of the two pointers.
WNDPROC secondOriginal = nullptr;
LRESULT FirstSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1) return 100;
  return CallWindowProcA(firstOriginal, hwnd, message, wParam, lParam);
}
// Shows both ways to step in: answering without passing the message on, and passing it on and
// changing the answer that comes back.
LRESULT SecondSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 2) return 200;
  if (message == WM_GETTEXTLENGTH) return 1 + CallWindowProcA(secondOriginal, hwnd, message, wParam, lParam);
  return CallWindowProcA(secondOriginal, hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassingChainsProcedures) {
  HWND w = MakeTop("abc", WS_POPUP);
  // SetWindowLongPtrA answers the procedure it replaces. It has to be kept, since it is the only
  // link to the rest of the chain.
  firstOriginal = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FirstSubclass)));
  secondOriginal =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SecondSubclass)));
  EXPECT_EQ(secondOriginal, FirstSubclass);
  EXPECT_EQ(SendMessageA(w, WM_USER + 1, 0, 0), 100);
  EXPECT_EQ(SendMessageA(w, WM_USER + 2, 0, 0), 200);
  EXPECT_EQ(SendMessageA(w, WM_GETTEXTLENGTH, 0, 0), 4);  // 3 from the class procedure, 1 added on the way out
  // GetWindowTextLengthA asks through the message, so it sees the subclass's extra 1 and not the
  // stored length of 3.
  EXPECT_EQ(GetWindowTextLengthA(w), 4);
  // Unhooking restores the chain.
  SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(secondOriginal));
  // With the second procedure out of the chain nobody handles this message and the default answer
  // is 0, while the first procedure still answers its own.
  EXPECT_EQ(SendMessageA(w, WM_USER + 2, 0, 0), 0);
  EXPECT_EQ(SendMessageA(w, WM_USER + 1, 0, 0), 100);
}

TEST_F(WindowTest, TextGoesThroughTheMessages) {
  HWND w = MakeTop("", WS_POPUP);
  EXPECT_TRUE(SetWindowTextA(w, "Hello"));
  char buffer[4];
  // Four bytes hold three characters and the terminating zero, so Hello comes back as Hel and the
  // count is 3.
  EXPECT_EQ(GetWindowTextA(w, buffer, sizeof buffer), 3);  // cut to the buffer, terminated
  EXPECT_STREQ(buffer, "Hel");
  EXPECT_EQ(GetWindowTextLengthA(w), 5);
  // From here the window answers WM_GETTEXT itself. The 4 it returns is the length of the text it
  // wrote, and GetWindowTextA passes that on.
  SetTestHandler([](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_GETTEXT) {
      std::strncpy(reinterpret_cast<char*>(lParam), "mine", wParam);
      return 4;
    }
    return std::nullopt;
  });
  char text[16];
  EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 4);
  EXPECT_STREQ(text, "mine");
  // Reads the stored text without sending WM_GETTEXT, so the handler has no say and Hello appears
  // again.
  EXPECT_EQ(InternalGetWindowText(w, text, sizeof text), 5);
  EXPECT_STREQ(text, "Hello");
}

TEST_F(WindowTest, RectanglesAndCoordinateMapping) {
  HWND top = CreateWindowExA(0, kTestClass, "", WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 50, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
  HWND child = CreateWindowExA(WS_EX_CLIENTEDGE, kTestClass, "", WS_CHILD | WS_VISIBLE, 10, 20, 100, 60, top,
                               reinterpret_cast<HMENU>(1), nullptr, nullptr);
  RECT r{};
  GetWindowRect(top, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.bottom, 250);
  GetClientRect(top, &r);
  EXPECT_EQ(r.right, 298);  // a one-pixel border on each side
  EXPECT_EQ(r.bottom, 198);
  GetWindowRect(child, &r);
  // The child's position counts from the parent's client area, so the parent's border of 1 is
  // added to 100 and 10.
  EXPECT_EQ(r.left, 100 + 1 + 10);
  EXPECT_EQ(r.top, 50 + 1 + 20);
  GetClientRect(child, &r);
  EXPECT_EQ(r.right, 96);  // the client edge takes two pixels on each side
  POINT p{0, 0};
  ClientToScreen(child, &p);
  // The child's client origin lies inside its edge: 100 + 1 + 10 + 2 across, and 50 + 1 + 20 + 2 =
  // 73 down.
  EXPECT_EQ(p.x, 113);
  EXPECT_EQ(p.y, 73);
  ScreenToClient(top, &p);
  // The parent's client area starts at 101 on the screen, so 113 becomes 12: the child's position
  // 10 and its edge of 2.
  EXPECT_EQ(p.x, 12);
  POINT pts[2] = {{0, 0}, {5, 5}};
  // Besides changing the points, the call answers the shift itself, x in the low word and y in the
  // high word. The second point goes from 5 to 5 + 12 = 17.
  int offsets = MapWindowPoints(child, top, pts, 2);
  EXPECT_EQ(pts[1].x, 17);
  EXPECT_EQ(LOWORD(offsets), 12);
  EXPECT_EQ(HIWORD(offsets), 22);
  // In screen coordinates the child begins at 111, 71, so this point is inside it, while 105, 55
  // below falls on the parent alone.
  EXPECT_EQ(WindowFromPoint({115, 75}), child);
  EXPECT_EQ(WindowFromPoint({105, 55}), top);
  EXPECT_EQ(ChildWindowFromPoint(top, {12, 22}), child);
  EXPECT_EQ(ChildWindowFromPoint(top, {200, 150}), top);
  // A point outside the parent's client area finds nothing, whereas one inside that misses the
  // children gives the parent.
  EXPECT_EQ(ChildWindowFromPoint(top, {-5, 0}), nullptr);
  EnableWindow(child, FALSE);
  EXPECT_EQ(WindowFromPoint({115, 75}), top);  // disabled windows are passed over
  EXPECT_EQ(ChildWindowFromPointEx(top, {12, 22}, CWP_SKIPDISABLED), top);

  RECT frame{0, 0, 100, 50};
  AdjustWindowRectEx(&frame, WS_CAPTION | WS_THICKFRAME, FALSE, 0);
  // The client rectangle grows to the window around it: the caption of 23 and the sizing frame of
  // 4 lie above, and the frame alone at the left.
  EXPECT_EQ(frame.top, -(23 + 4));
  EXPECT_EQ(frame.left, -4);
}

TEST_F(WindowTest, SetWindowPosSendsChangingAndChangedAndMoveAndSize) {
  HWND top = MakeTop();
  HWND child = MakeChild(top, 1);
  MessageLog log;
  log.Watch(child);
  log.Ignore({WM_NCCALCSIZE, WM_ERASEBKGND, WM_PAINT});
  SetTestHandler([](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    // The handler of WM_WINDOWPOSCHANGING may change the position.
    if (message == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lParam)->cx = 77;
    return std::nullopt;
  });
  // Asks for a width of 70, but the handler makes it 77 before the position is applied, and so
  // WM_SIZE below reports 77.
  SetWindowPos(child, nullptr, 5, 6, 70, 30, SWP_NOZORDER);
  const MessageRow expected[] = {
      {WM_WINDOWPOSCHANGING, kSent},
      {WM_WINDOWPOSCHANGED, kSent},
      {WM_MOVE, kSent | kLParam, 0, MAKELPARAM(5, 6)},
      {WM_SIZE, kSent | kWParam | kLParam, SIZE_RESTORED, MAKELPARAM(77, 30)},
  };
  EXPECT_MESSAGES(log, expected);
  log.Clear();
  // This is the place and size the child already has, the handler's 77 included; any other width
  // would be turned into 77 as well.
  MoveWindow(child, 5, 6, 77, 30, TRUE);  // nothing changes: no WM_MOVE, no WM_SIZE
  const MessageRow unchanged[] = {{WM_WINDOWPOSCHANGING, kSent}, {WM_WINDOWPOSCHANGED, kSent}};
  EXPECT_MESSAGES(log, unchanged);
}

TEST_F(WindowTest, DeferredPositionsApplyInOrder) {
  HWND top = MakeTop();
  HWND a = MakeChild(top, 1);
  HWND b = MakeChild(top, 2);
  HDWP batch = BeginDeferWindowPos(2);
  // Each call answers the handle to use for the next one, which need not be the one passed in, so
  // the result is assigned back.
  batch = DeferWindowPos(batch, a, nullptr, 10, 10, 20, 20, SWP_NOZORDER);
  batch = DeferWindowPos(batch, b, nullptr, 40, 10, 20, 20, SWP_NOZORDER);
  ASSERT_NE(batch, nullptr);
  EXPECT_TRUE(EndDeferWindowPos(batch));
  RECT r{};
  GetWindowRect(b, &r);
  // GetWindowRect answers in screen coordinates; they are turned into the parent's client
  // coordinates to compare with the 40 asked for.
  POINT p{r.left, r.top};
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 40);
  // A bad window gives the batch up.
  HDWP bad = BeginDeferWindowPos(1);
  EXPECT_EQ(DeferWindowPos(bad, reinterpret_cast<HWND>(0x1), nullptr, 0, 0, 1, 1, 0), nullptr);
}

TEST_F(WindowTest, MinMaxInfoLimitsSizableWindows) {
  // Set before the window exists, because the limits are asked for during creation too.
  SetTestHandler([](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_GETMINMAXINFO) {
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {550, 470};
      return 0;
    }
    return std::nullopt;
  });
  HWND w = CreateWindowExA(0, kTestClass, "", WS_POPUP | WS_THICKFRAME, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                           nullptr);
  RECT r{};
  GetWindowRect(w, &r);
  // Created 300 wide, the window comes out at the minimum of 550; the later resize to a height of
  // 100 is held at 470 in the same way.
  EXPECT_EQ(r.right - r.left, 550);
  SetWindowPos(w, nullptr, 0, 0, 100, 100, SWP_NOZORDER | SWP_NOMOVE);
  GetWindowRect(w, &r);
  EXPECT_EQ(r.bottom - r.top, 470);
}

TEST_F(WindowTest, ShowHideMaximiseRestoreAndEnable) {
  HWND w = MakeTop("w", WS_OVERLAPPEDWINDOW);
  std::vector<std::pair<UINT, WPARAM>> seen;
  SetTestHandler([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (hwnd == w && (message == WM_SHOWWINDOW || message == WM_ENABLE || message == WM_SIZE))
      seen.emplace_back(message, wParam);
    return std::nullopt;
  });
  // ShowWindow answers whether the window was visible before the call, not whether it succeeded,
  // so the first call gives FALSE.
  EXPECT_FALSE(ShowWindow(w, SW_SHOW));
  EXPECT_TRUE(ShowWindow(w, SW_SHOW));  // already visible: no second WM_SHOWWINDOW
  ShowWindow(w, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(w));
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(w));
  EXPECT_FALSE(EnableWindow(w, FALSE));
  EXPECT_TRUE(EnableWindow(w, FALSE));  // answers that it was disabled
  EnableWindow(w, TRUE);
  ShowWindow(w, SW_HIDE);
  // Repeated calls leave no trace: two SW_SHOW give one WM_SHOWWINDOW, and three EnableWindow
  // calls give two WM_ENABLE, because the second changed nothing.
  std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_SHOWWINDOW, TRUE}, {WM_SIZE, SIZE_MAXIMIZED}, {WM_SIZE, SIZE_RESTORED},
      {WM_ENABLE, FALSE},    {WM_ENABLE, TRUE},         {WM_SHOWWINDOW, FALSE},
  };
  EXPECT_EQ(seen, expected);
  RECT r{};
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 100);  // restored to where it was
  WINDOWPLACEMENT placement{};
  GetWindowPlacement(w, &placement);
  // The normal rectangle outlasts both maximising and hiding: from left 100 to right 500 it is 400
  // wide, as before.
  EXPECT_EQ(placement.rcNormalPosition.right, 500);
}

TEST_F(WindowTest, ChildrenOfHiddenParentsAreNotVisible) {
  HWND top = MakeTop("t", WS_POPUP);
  HWND child = MakeChild(top, 1);
  EXPECT_FALSE(IsWindowVisible(child));
  // The child's own style bit is set although it cannot be seen: IsWindowVisible asks about the
  // parents as well, and the style does not.
  EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE);
  ShowWindow(top, SW_SHOWNA);
  EXPECT_TRUE(IsWindowVisible(child));
  // WM_SETREDRAW FALSE clears WS_VISIBLE without a message.
  SendMessageA(top, WM_SETREDRAW, FALSE, 0);
  // Only the parent's bit was cleared; the child disappears with it, for the same reason as above.
  EXPECT_FALSE(IsWindowVisible(child));
  SendMessageA(top, WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(IsWindowVisible(child));
}

TEST_F(WindowTest, PropertiesAttachToAWindow) {
  HWND w = MakeTop("p", WS_POPUP);
  EXPECT_TRUE(SetPropA(w, "Owner", reinterpret_cast<HANDLE>(5)));
  // Property names compare without case, so three spellings reach one entry. Removing it answers
  // the value it held.
  EXPECT_EQ(GetPropA(w, "owner"), reinterpret_cast<HANDLE>(5));
  EXPECT_EQ(RemovePropA(w, "OWNER"), reinterpret_cast<HANDLE>(5));
  EXPECT_EQ(GetPropA(w, "Owner"), nullptr);
}

TEST_F(WindowTest, CbtHookSeesCreationAndCanRefuseDestruction) {
  // Static, because the hook is a plain function pointer and its lambda cannot capture local
  // variables.
  static std::vector<int> codes;
  static bool refuse = false;
  // Statics keep their contents if the test is run again in the same process, so the codes start
  // afresh here.
  codes.clear();
  HHOOK hook = SetWindowsHookExA(
      WH_CBT,
      [](int code, WPARAM, LPARAM) -> LRESULT {
        codes.push_back(code);
        // Any answer but 0 to HCBT_DESTROYWND stops the destruction; with refuse off, each code is
        // recorded and let through.
        return code == HCBT_DESTROYWND && refuse;
      },
      nullptr, 0);
  ASSERT_NE(hook, nullptr);
  HWND w = MakeTop("hooked", WS_POPUP);
  EXPECT_EQ(codes.front(), HCBT_CREATEWND);
  refuse = true;
  EXPECT_FALSE(DestroyWindow(w));
  // A refused destruction leaves the window whole, so it can still be destroyed at the end.
  EXPECT_TRUE(IsWindow(w));
  refuse = false;
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
  EXPECT_TRUE(DestroyWindow(w));
}

TEST(Rect, Helpers) {
  RECT a{0, 0, 10, 10};
  RECT b{5, 5, 20, 20};
  RECT r{};
  EXPECT_TRUE(IntersectRect(&r, &a, &b));
  EXPECT_TRUE(Same(r, {5, 5, 10, 10}));
  RECT c{30, 30, 40, 40};
  // Without an overlap the call answers FALSE and also empties the result, so the rectangle of the
  // earlier call does not remain.
  EXPECT_FALSE(IntersectRect(&r, &a, &c));
  EXPECT_TRUE(IsRectEmpty(&r));
  EXPECT_TRUE(UnionRect(&r, &a, &b));
  EXPECT_TRUE(Same(r, {0, 0, 20, 20}));
  RECT empty{};
  EXPECT_TRUE(UnionRect(&r, &empty, &c));  // an empty rectangle does not count
  EXPECT_TRUE(EqualRect(&r, &c));
  EXPECT_TRUE(PtInRect(&a, {0, 0}));
  EXPECT_FALSE(PtInRect(&a, {10, 5}));  // right and bottom edges are outside
  OffsetRect(&r, -30, 5);
  // r still holds c's values from the union, 30, 30, 40, 40; shifted by -30 and 5 they become 0,
  // 35, 10, 45.
  EXPECT_TRUE(Same(r, {0, 35, 10, 45}));
  // The amounts apply to both sides: 2 widens by 4 in all, from 10 to 14, and -1 takes 2 off the
  // height, from 10 to 8.
  InflateRect(&r, 2, -1);
  EXPECT_TRUE(Same(r, {-2, 36, 12, 44}));
  SetRect(&r, 1, 2, 3, 4);
  RECT copy{};
  CopyRect(&copy, &r);
  EXPECT_TRUE(EqualRect(&copy, &r));
  RECT whole{0, 0, 10, 10}, top{0, 0, 10, 4};
  // The part taken away spans the full width, so what remains is still one rectangle and can be
  // given as the result.
  SubtractRect(&r, &whole, &top);
  EXPECT_TRUE(Same(r, {0, 4, 10, 10}));
}

TEST_F(WindowTest, ScreenMetricsFollowTheConfiguredScreen) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  // Measured before the settings change: 23 is the base for the scaled caption height below.
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 23);
  win::ScreenSettings big;
  big.width = 2560;
  big.height = 1440;
  big.dotsPerInch = 144;
  big.workArea = {0, 0, 2560, 1400};
  ASSERT_TRUE(win::SetScreenSettings(big));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 2560);
  // The device contexts see the same screen.
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 2560);
  // Sizes in pixels and dots per inch are set together, and 144 against 96 is the factor 1.5 used
  // by the metrics that follow.
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 144);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 35);  // 23 at 96 dpi, scaled by 1.5 (34.5 rounds up)
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 26);
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // The bottom of the configured work area, 40 less than the screen's height of 1440.
  EXPECT_EQ(work.bottom, 1400);
  EXPECT_EQ(LOWORD(GetDialogBaseUnits()), 12);
}

}  // namespace
}  // namespace qor::test
