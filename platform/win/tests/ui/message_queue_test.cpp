// The message queue: posting, retrieving, filters, quitting, translation, registered messages, painting,
// timers on the virtual clock and messages between threads.
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "support/message_log.h"
#include "ui_fixture.h"

namespace qor::test {
namespace {

using QueueTest = UiTest;

// The tests call the message functions the way a program would: they make windows with the
// fixture, post or send messages, then take them out with PeekMessage, GetMessage or PumpMessages
// and compare. Where delivery matters, a test handler answers the messages it cares about and
// returns nullopt for the rest, recording into locals captured by reference. Order counts
// throughout, since posted messages come before WM_QUIT and WM_PAINT, and a sent message bypasses
// the queue. Timers depend on a clock that the tests move themselves, and the thread tests need
// the window's own thread to look at its queue.
TEST_F(QueueTest, PostedMessagesComeOutInOrderAndFiltersPickThem) {
  HWND a = MakeTop("a", WS_POPUP);
  HWND b = MakeTop("b", WS_POPUP);
  PostMessageA(a, WM_USER + 1, 1, 0);
  PostMessageA(b, WM_USER + 2, 2, 0);
  PostMessageA(a, WM_USER + 3, 3, 0);
  PostMessageA(nullptr, WM_USER + 4, 4, 0);  // a thread message
  MSG msg{};
  // The window filter reaches past the older message for a, which stays queued.
  ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2);
  // Both ends of the range are included, so +3 and +4 match and the one posted first wins.
  // PM_NOREMOVE leaves it queued, which is why it turns up again at the end.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 3, WM_USER + 4, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 3);
  // A window of -1 picks only messages posted to no window, so +1 and +3, both for a, are passed
  // over.
  ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 4);
  EXPECT_EQ(msg.hwnd, nullptr);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 3);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, QuitComesAfterThePostedMessages) {
  HWND w = MakeTop("w", WS_POPUP);
  // The quit request goes in first but is held back until no posted message is left. GetMessage
  // then answers FALSE, with the exit code 3 in wParam.
  PostQuitMessage(3);
  PostMessageA(w, WM_USER, 0, 0);
  MSG msg{};
  EXPECT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(QueueTest, GetMessageNeverWaitsWhenNothingIsLeft) {
  // This driver has no script, so on an empty queue GetMessage answers with WM_QUIT instead of
  // blocking, and the transcript records why.
  win::ScriptedDriver driver;
  win::ScopedUiDriver scoped(driver);
  MSG msg{};
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(driver.TranscriptText(), "main loop ended: nothing left to do\n");
}

TEST_F(QueueTest, AScriptedMainLoopActsBeforeItEnds) {
  HWND w = MakeTop("Main", WS_POPUP | WS_VISIBLE);
  HWND edit = MakeChild(w, 10, WS_CHILD | WS_VISIBLE, "EDIT");
  win::ScriptedDriver driver;
  // The first step picks the window by its caption, the second sets the text of its child with id
  // 10.
  ASSERT_TRUE(driver.AppendScript("window caption:Main\nset 10 hello\n"));
  win::ScopedUiDriver scoped(driver);
  MSG msg{};
  // The test posts nothing itself. The script's steps act while this loop runs, and the loop ends
  // once they are used up.
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  char text[16];
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "hello");
  EXPECT_TRUE(driver.Errors().empty());
}

TEST_F(QueueTest, TranslateMessageMakesCharactersFromKeys) {
  HWND w = MakeTop("w", WS_POPUP | WS_VISIBLE);
  SetFocus(w);
  // The characters are those of a US keyboard, where Shift+7 gives '&'.
  struct Row {
    UINT vk;
    bool shift;
    int expected;  // -1: no character
  } rows[] = {{'A', false, 'a'},      {'A', true, 'A'},         {'7', true, '&'},   {VK_OEM_PERIOD, false, '.'},
              {VK_SPACE, false, ' '}, {VK_RETURN, false, '\r'}, {VK_F1, false, -1}, {VK_LEFT, false, -1}};
  for (const Row& r : rows) {
    if (r.shift) win::input::KeyDown(VK_SHIFT);  // held through the helpers' key state
    // Clears what the Shift key or the previous row left, so a WM_CHAR found below can only come
    // from this row's key.
    DrainQueue();
    // The message carries no Shift state; TranslateMessage has to take that from the key state set
    // above.
    MSG key{w, WM_KEYDOWN, r.vk, 1, 0, {0, 0}};
    TranslateMessage(&key);
    MSG out{};
    bool got = PeekMessageA(&out, w, WM_CHAR, WM_CHAR, PM_REMOVE);
    // Shift is released before the checks, because a failing ASSERT leaves the test at once and
    // would keep the key held.
    if (r.shift) win::input::KeyUp(VK_SHIFT);
    if (r.expected < 0) {
      EXPECT_FALSE(got) << r.vk;
    } else {
      ASSERT_TRUE(got) << r.vk;
      EXPECT_EQ(out.wParam, static_cast<WPARAM>(r.expected)) << r.vk;
    }
  }
}

TEST_F(QueueTest, RegisteredMessagesShareNumbersByNameWithoutCase) {
  UINT a = RegisterWindowMessageA("QorTestMessage");
  UINT b = RegisterWindowMessageA("qortestmessage");
  UINT c = RegisterWindowMessageA("QorOtherMessage");
  // Registered messages lie in 0xC000 to 0xFFFF, clear of the WM_USER and WM_APP ranges. An empty
  // name is refused with 0.
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
  // A registered message is delivered like any other.
  HWND w = MakeTop("w", WS_POPUP);
  SetTestHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == a) return static_cast<LRESULT>(wParam * 2);
    return std::nullopt;
  });
  // Sent under b but compared with a in the handler, so the answer 21 * 2 = 42 also shows that the
  // two numbers are one.
  EXPECT_EQ(SendMessageA(w, b, 21, 0), 42);
}

TEST_F(QueueTest, CopyDataIsSentWithinTheProcessAndCannotBePosted) {
  HWND receiver = MakeTop("receiver", WS_POPUP);
  std::string received;
  SetTestHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_COPYDATA) return std::nullopt;
    auto* data = reinterpret_cast<COPYDATASTRUCT*>(lParam);
    // The length comes from cbData, since the sender leaves out the terminating zero: 13 bytes
    // here.
    received.assign(static_cast<const char*>(data->lpData), data->cbData);
    return static_cast<LRESULT>(data->dwData + 1);
  });
  const char payload[] = "OPEN C:\\a.dwg";
  COPYDATASTRUCT data{7, sizeof payload - 1, const_cast<char*>(payload)};
  // The handler answers dwData + 1, so 7 comes back as 8.
  EXPECT_EQ(SendMessageA(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 8);
  EXPECT_EQ(received, "OPEN C:\\a.dwg");
  // A posted message would outlive the call and with it the caller's pointer, so posting is
  // refused.
  EXPECT_FALSE(PostMessageA(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
  EXPECT_EQ(GetLastError(), ERROR_MESSAGE_SYNC_ONLY);
}

TEST_F(QueueTest, PaintIsMadeWhenTheQueueIsEmptyAndOnlyForVisibleWindows) {
  HWND shown = MakeTop("shown", WS_POPUP | WS_VISIBLE);
  HWND hidden = MakeTop("hidden", WS_POPUP);
  win::PumpMessages();  // the first paint of the shown window
  InvalidateRect(shown, nullptr, TRUE);
  InvalidateRect(hidden, nullptr, TRUE);
  PostMessageA(shown, WM_USER, 0, 0);
  MSG msg{};
  // The posted message comes first although the window was invalidated before it.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  EXPECT_EQ(msg.hwnd, shown);
  RECT update{};
  // Taking WM_PAINT out of the queue does not validate the window; the update area stays until the
  // message is handled. The null rectangle above marked the whole client area, hence the full
  // width.
  EXPECT_TRUE(GetUpdateRect(shown, &update, FALSE));
  EXPECT_EQ(update.right, 400);
  DispatchMessageA(&msg);  // the default handling validates
  EXPECT_FALSE(GetUpdateRect(shown, &update, FALSE));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

  // UpdateWindow paints at once, through SendMessage.
  MessageLog log;
  log.Watch(shown);
  InvalidateRect(shown, nullptr, FALSE);
  UpdateWindow(shown);
  const MessageRow paintNow[] = {{WM_PAINT, kSent}};
  EXPECT_MESSAGES(log, paintNow);
}

TEST_F(QueueTest, AHandlerThatDoesNotValidateGetsNoEndlessPaints) {
  HWND w = MakeTop("lazy", WS_POPUP | WS_VISIBLE);
  int paints = 0;
  SetTestHandler([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_PAINT) {
      // Answering without BeginPaint or ValidateRect leaves the update area in place. If WM_PAINT
      // were made again for as long as that area exists, PumpMessages would never return.
      ++paints;
      return 0;
    }
    return std::nullopt;
  });
  InvalidateRect(w, nullptr, FALSE);
  win::PumpMessages();
  EXPECT_EQ(paints, 1);
}

TEST_F(QueueTest, TimersFireOnTheVirtualClock) {
  HWND w = MakeTop("timers", WS_POPUP);
  std::vector<std::pair<UINT_PTR, DWORD>> ticks;
  SetTestHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_TIMER) {
      ticks.emplace_back(wParam, win::VirtualClockNow());
      return 0;
    }
    return std::nullopt;
  });
  DWORD start = win::VirtualClockNow();
  EXPECT_EQ(SetTimer(w, 5, 100, nullptr), 5u);
  win::PumpMessages();
  EXPECT_TRUE(ticks.empty());  // nothing is due until the clock moves
  // With a period of 100, the ticks fall at 100, 200 and 300; the remaining 50 still pass on the
  // clock but bring no tick.
  win::RunFor(350);
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[0].second, start + 100);
  EXPECT_EQ(ticks[2].second, start + 300);
  EXPECT_EQ(win::VirtualClockNow(), start + 350);

  // Many periods passing at once make one WM_TIMER.
  ticks.clear();
  // Moves the clock without delivering anything. Ten periods are then overdue, yet the pump finds
  // a single WM_TIMER.
  win::AdvanceVirtualClock(1000);
  win::PumpMessages();
  EXPECT_EQ(ticks.size(), 1u);

  EXPECT_TRUE(KillTimer(w, 5));
  win::RunFor(500);
  EXPECT_EQ(ticks.size(), 1u);
  // The timer is already gone, so a second kill fails.
  EXPECT_FALSE(KillTimer(w, 5));
}

TEST_F(QueueTest, TimerProceduresAndThreadTimers) {
  // Static because a timer procedure is a plain function pointer and its lambda can capture
  // nothing. The count is reset in case the test runs again in the same process.
  static int calls = 0;
  static UINT_PTR seenId = 0;
  calls = 0;
  // Without a window the id passed in is ignored and a new one is returned, which the procedure
  // and KillTimer must use. In 120 units a period of 50 elapses twice.
  UINT_PTR id = SetTimer(nullptr, 0, 50, [](HWND hwnd, UINT message, UINT_PTR timer, DWORD) {
    EXPECT_EQ(hwnd, nullptr);
    EXPECT_EQ(message, WM_TIMER);
    seenId = timer;
    ++calls;
  });
  ASSERT_NE(id, 0u);
  win::RunFor(120);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(seenId, id);
  KillTimer(nullptr, id);

  // A window's timers die with it.
  HWND w = MakeTop("t", WS_POPUP);
  SetTimer(w, 1, 10, nullptr);
  DestroyWindow(w);
  MSG msg{};
  win::AdvanceVirtualClock(100);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(QueueTest, APostedMessageFromAnotherThreadArrives) {
  HWND w = MakeTop("target", WS_POPUP);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    PostMessageA(w, WM_USER + 7, 1, 2);
    done = true;
  });
  EXPECT_TRUE(win::WaitForOtherThreads(5000));
  // After the join the post has certainly been made, so the peek cannot come too early.
  worker.join();
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 7);
  EXPECT_EQ(msg.hwnd, w);
}

TEST_F(QueueTest, AMessageSentFromAnotherThreadRunsOnTheWindowsThread) {
  HWND w = MakeTop("target", WS_POPUP);
  // Needs no lock: the handler runs inside this thread's PeekMessage. Only the answer crosses
  // threads, so that one is atomic.
  std::thread::id handledOn;
  SetTestHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_USER + 8) {
      handledOn = std::this_thread::get_id();
      EXPECT_TRUE(InSendMessage());
      return static_cast<LRESULT>(wParam + 1);
    }
    return std::nullopt;
  });
  // Zero stands for "no answer yet", which works because the handler returns 41 + 1 = 42.
  std::atomic<LRESULT> answer{0};
  std::thread worker([&] { answer = SendMessageA(w, WM_USER + 8, 41, 0); });
  // The owner thread handles sent messages whenever it looks at its queue.
  while (answer.load() == 0) {
    win::WaitForOtherThreads(100);
    MSG msg;
    // Looking at the queue is what runs the handler, even with PM_NOREMOVE. Joining the worker
    // without this would leave both threads waiting for each other.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  worker.join();
  EXPECT_EQ(answer.load(), 42);
  EXPECT_EQ(handledOn, std::this_thread::get_id());
  EXPECT_FALSE(InSendMessage());
}

TEST_F(QueueTest, SendMessageTimeoutGivesUpOnAThreadThatDoesNotAnswer) {
  HWND w = MakeTop("busy", WS_POPUP);
  // Both start at the opposite of what is expected, so the checks cannot pass unless the worker
  // stored its results. The last error belongs to a thread and must be read on the worker.
  std::atomic<BOOL> ok{TRUE};
  std::atomic<DWORD> error{0};
  std::thread worker([&] {
    DWORD_PTR result = 0;
    ok = static_cast<BOOL>(SendMessageTimeoutA(w, WM_USER, 0, 0, SMTO_NORMAL, 50, &result));
    error = GetLastError();
  });
  worker.join();  // this thread never looks at its queue meanwhile
  EXPECT_FALSE(ok.load());
  EXPECT_EQ(error.load(), ERROR_TIMEOUT);
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the abandoned message is dropped, not delivered late
}

TEST_F(QueueTest, ThePreTranslateHookSeesAndMayRewriteOrSwallowMessages) {
  HWND w = MakeTop("hooked", WS_POPUP);
  std::vector<WPARAM> delivered;
  SetTestHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_USER) delivered.push_back(wParam);
    return std::nullopt;
  });
  // True swallows the message, false lets it go on with any change made to it. Of 1, 2 and 3, the
  // first is dropped, the second arrives as 20 and the third is untouched.
  win::SetPreTranslateHook([](MSG& msg) {
    if (msg.message != WM_USER) return false;
    if (msg.wParam == 1) return true;  // swallowed
    if (msg.wParam == 2) msg.wParam = 20;
    return false;
  });
  for (WPARAM i = 1; i <= 3; ++i) PostMessageA(w, WM_USER, i, 0);
  win::PumpMessages();
  EXPECT_EQ(delivered, (std::vector<WPARAM>{20, 3}));
}

TEST_F(QueueTest, DestroyingAWindowDropsItsPostedMessages) {
  HWND w = MakeTop("gone", WS_POPUP);
  PostMessageA(w, WM_USER, 0, 0);
  DestroyWindow(w);
  MSG msg;
  // The filter keeps out other messages that making and destroying the window may have left.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_FALSE(PostMessageA(w, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 0);
}

}  // namespace
}  // namespace qor::test
