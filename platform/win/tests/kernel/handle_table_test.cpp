/*
 * Checks the handle rules that files, searches, events, mutexes and threads have in common. Two
 * tables are crossed so that each listed call meets each sort of bad handle and must fail with
 * ERROR_INVALID_HANDLE. The remaining tests use live objects: handles of the wrong kind, stale and
 * duplicated handles, and several threads making and closing handles at once. Event state serves
 * as the probe in many of them, because a zero-timeout wait shows at once which object a handle
 * reaches.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "win/file.h"
#include "win/file_find.h"
#include "win/handle.h"
#include "win/sync.h"
#include "win/thread.h"

namespace {

// The tests rely on no live handle having this value.
HANDLE Garbage() { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x7654320)); }

// A closed handle: made and closed at once.
HANDLE Closed() {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  CloseHandle(event);
  // Useful only while the value is not issued again; otherwise it would name a live object and the
  // refusals would not happen.
  return event;
}

struct BadHandle {
  const char* name;
  // A function instead of a value, so that the closed handle is made afresh for each call tested.
  std::function<HANDLE()> make;
};

const BadHandle kBadHandles[] = {
    {"null", [] { return HANDLE{nullptr}; }},
    {"INVALID_HANDLE_VALUE", [] { return INVALID_HANDLE_VALUE; }},
    {"never issued", Garbage},
    {"closed", Closed},
};

struct Call {
  const char* name;
  std::function<bool(HANDLE)> fails;  // true when the call reported failure
};

// Each entry tests its call's own failure value: ResumeThread returns 0xFFFFFFFF, for instance, as
// 0 is a valid earlier suspend count. ReadFile and WriteFile start with a count of 9 and must also
// set it to 0 when they refuse the handle.
const Call kCalls[] = {
    {"CloseHandle", [](HANDLE h) { return !CloseHandle(h); }},
    {"ReadFile", [](HANDLE h) { char b[4]; DWORD n = 9; return !ReadFile(h, b, 4, &n, nullptr) && n == 0; }},
    {"WriteFile", [](HANDLE h) { DWORD n = 9; return !WriteFile(h, "x", 1, &n, nullptr) && n == 0; }},
    {"SetFilePointer", [](HANDLE h) { return SetFilePointer(h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER; }},
    {"GetFileSize", [](HANDLE h) { return GetFileSize(h, nullptr) == INVALID_FILE_SIZE; }},
    {"SetEndOfFile", [](HANDLE h) { return !SetEndOfFile(h); }},
    {"GetFileTime", [](HANDLE h) { FILETIME t; return !GetFileTime(h, &t, &t, &t); }},
    {"FindNextFileA", [](HANDLE h) { WIN32_FIND_DATAA d; return !FindNextFileA(h, &d); }},
    {"FindClose", [](HANDLE h) { return !FindClose(h); }},
    {"SetEvent", [](HANDLE h) { return !SetEvent(h); }},
    {"ResetEvent", [](HANDLE h) { return !ResetEvent(h); }},
    {"ReleaseMutex", [](HANDLE h) { return !ReleaseMutex(h); }},
    {"WaitForSingleObject", [](HANDLE h) { return WaitForSingleObject(h, 0) == WAIT_FAILED; }},
    {"GetExitCodeThread", [](HANDLE h) { DWORD c; return !GetExitCodeThread(h, &c); }},
    {"ResumeThread", [](HANDLE h) { return ResumeThread(h) == 0xFFFFFFFFu; }},
    {"DuplicateHandle", [](HANDLE h) {
       // Checked afterwards as well: a refused duplication must not hand out a handle.
       HANDLE out = nullptr;
       return !DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &out, 0, FALSE, DUPLICATE_SAME_ACCESS) &&
              out == nullptr;
     }},
};

TEST(HandleTable, EveryCallRefusesABadHandleWithInvalidHandle) {
  for (const BadHandle& bad : kBadHandles) {
    for (const Call& call : kCalls) {
      // Without this reset, the error left by the previous pair could make a call that sets none
      // appear correct.
      SetLastError(0);
      EXPECT_TRUE(call.fails(bad.make())) << call.name << " on a " << bad.name << " handle";
      EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << call.name << " on a " << bad.name << " handle";
    }
  }
}

TEST(HandleTable, AHandleOfAnotherKindIsRefusedAndStaysOpen) {
  qor::test::TempDir dir;
  HANDLE file = CreateFileA((dir / "a.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  // CreateFileA reports failure with INVALID_HANDLE_VALUE, not with null as CreateEventA and
  // CreateMutexA do.
  ASSERT_NE(file, INVALID_HANDLE_VALUE);

  SetLastError(0);
  EXPECT_FALSE(SetEvent(file));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(SetEvent(mutex));
  EXPECT_FALSE(ReleaseMutex(event));
  EXPECT_FALSE(WriteFile(event, "x", 1, nullptr, nullptr));
  EXPECT_FALSE(FindClose(file));
  // Files do not count as waitable here: the wait must fail outright, not time out.
  EXPECT_EQ(WaitForSingleObject(file, 0), WAIT_FAILED);
  DWORD code = 0;
  EXPECT_FALSE(GetExitCodeThread(event, &code));

  // None of the refusals closed anything.
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, "x", 1, &written, nullptr));
  EXPECT_TRUE(SetEvent(event));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_TRUE(CloseHandle(event));
  EXPECT_TRUE(CloseHandle(mutex));
}

TEST(HandleTable, AClosedHandleNeverReachesANewerObject) {
  HANDLE first = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(CloseHandle(first));
  // Made straight after the close, when a table that reused values would be likely to return the
  // same one.
  HANDLE second = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_NE(first, second);
  EXPECT_FALSE(SetEvent(first));
  // The zero timeout only polls. WAIT_TIMEOUT means that the second event is unsignalled, so
  // SetEvent on the stale handle did not reach it.
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
  CloseHandle(second);
}

TEST(HandleTable, ADuplicateNamesTheSameObjectAndOutlivesTheOriginal) {
  qor::test::TempDir dir;
  HANDLE file = CreateFileA((dir / "d.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE copy = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS));
  ASSERT_NE(copy, file);

  // One file pointer behind both handles.
  DWORD n = 0;
  // The first write moves the shared pointer to 3 and the second, through the copy, moves it to 6.
  // With separate pointers "def" would overwrite "abc" and the position would be 3.
  ASSERT_TRUE(WriteFile(file, "abc", 3, &n, nullptr));
  ASSERT_TRUE(WriteFile(copy, "def", 3, &n, nullptr));
  EXPECT_EQ(SetFilePointer(copy, 0, nullptr, FILE_CURRENT), 6u);

  // The object lives while one handle does; a second exclusive open still conflicts with it.
  ASSERT_TRUE(CloseHandle(file));
  // The file was opened with share mode 0, and that claim must hold until the last handle closes,
  // even though the handle from the original open is gone.
  EXPECT_EQ(CreateFileA((dir / "d.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(GetFileSize(copy, nullptr), 6u);
  ASSERT_TRUE(CloseHandle(copy));
  EXPECT_EQ(dir.Read("d.txt"), "abcdef");
}

TEST(HandleTable, DuplicatingWithCloseSourceClosesTheSource) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE copy = nullptr;
  // The call closes the source itself, so only the copy is left for the test to close.
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &copy, 0, FALSE,
                              DUPLICATE_CLOSE_SOURCE | DUPLICATE_SAME_ACCESS));
  EXPECT_FALSE(SetEvent(event));
  // Signalling through the copy shows that the event outlived its first handle.
  EXPECT_TRUE(SetEvent(copy));
  EXPECT_EQ(WaitForSingleObject(copy, 0), WAIT_OBJECT_0);
  CloseHandle(copy);
}

TEST(HandleTable, DuplicatingIntoAnotherProcessIsRefused) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE copy = nullptr;
  // A made-up process handle, which is neither the current process nor one that was opened.
  HANDLE other = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x1234));
  EXPECT_FALSE(DuplicateHandle(GetCurrentProcess(), event, other, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // The refusal leaves the source open, so the test still has to close it.
  CloseHandle(event);
}

TEST(HandleTable, ThreadsMakeAndCloseHandlesConcurrently) {
  // Each thread keeps its own handles; any mix-up between threads shows as a wrong state or a failed close.
  std::atomic<int> faults{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The loop variable is captured by value because it changes while the threads run; the counter
    // is shared by reference and so has to be atomic.
    threads.emplace_back([&faults, t] {
      for (int i = 0; i < 500; ++i) {
        // Neighbouring threads expect opposite states in the same round: at i = 0, thread 0 makes
        // a signalled event and thread 1 an unsignalled one. A handle that reached another
        // thread's event would thus tend to show the wrong state.
        bool signalled = ((i + t) % 2) == 0;
        HANDLE event = CreateEventA(nullptr, TRUE, signalled ? TRUE : FALSE, nullptr);
        DWORD expected = signalled ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
        // Stops at the first failing step, so each round adds at most one fault.
        if (event == nullptr || WaitForSingleObject(event, 0) != expected || !CloseHandle(event)) ++faults;
      }
    });
  }
  // All threads must be joined before the count is read, or late faults would be missed.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(faults.load(), 0);
}

}  // namespace
