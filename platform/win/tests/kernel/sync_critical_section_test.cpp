#include "win/critical_section.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "win/interlocked.h"
#include "win/thread.h"

#if defined(__SANITIZE_ADDRESS__)
#define QOR_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_LEAK_CHECKED 1
#endif
#endif

namespace {

TEST(CriticalSection, GuardsACounterAcrossThreads) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  long counter = 0;  // deliberately not atomic
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        EnterCriticalSection(&section);
        long seen = counter;
        if (i % 1000 == 0) Sleep(0);  // invite another thread in while holding the section
        counter = seen + 1;
        LeaveCriticalSection(&section);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, kThreads * kRounds);
  DeleteCriticalSection(&section);
}

TEST(CriticalSection, TheOwnerEntersAgainAndOthersWait) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  auto otherEnters = [&section] {
    BOOL entered = FALSE;
    std::thread([&] {
      entered = TryEnterCriticalSection(&section);
      if (entered) LeaveCriticalSection(&section);
    }).join();
    return entered;
  };
  EXPECT_FALSE(otherEnters());
  LeaveCriticalSection(&section);
  EXPECT_FALSE(otherEnters());  // entered twice, left once
  LeaveCriticalSection(&section);
  EXPECT_TRUE(otherEnters());
  DeleteCriticalSection(&section);
}

// The test asserts nothing itself: the leak checker of the sanitizer build fails the run if the lock outlives its
// structure. Where no leak checker runs (the optimised build) it would pass whatever happens, so it is skipped.
TEST(CriticalSection, AForgottenDeleteLeaksNothing) {
#ifndef QOR_LEAK_CHECKED
  GTEST_SKIP() << "asserts nothing itself: only the leak checker of the sanitizer build checks it";
#endif
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  LeaveCriticalSection(&section);
}

TEST(Interlocked, ChangesAreAtomicAndReturnWhatWindowsReturns) {
  LONG volatile value = 5;
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 42), 5);
  EXPECT_EQ(value, 42);

  LONG volatile counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&counter] {
      for (int i = 0; i < 50000; ++i) {
        InterlockedIncrement(&counter);
        InterlockedIncrement(&counter);
        InterlockedDecrement(&counter);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, 4 * 50000);
}

}  // namespace
