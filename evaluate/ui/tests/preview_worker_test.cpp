// The preview worker: only the newest request is drawn, a request made during a rebuild waits for it, a stop waits
// for the rebuild that runs, the status flag is given back after each rebuild, and the worker's resource switch is
// its own. The worker is driven through a rebuild that stops at a gate the test opens.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "evaluate/ui/preview_status.h"
#include "evaluate/ui/preview_worker.h"
#include "mfc/module_state.h"
#include "preview_fixture.h"

namespace qor::evaluate::ui::test {
namespace {

// A rebuild that logs what it does and waits at a gate until the test opens it.
class GatedRebuild {
 public:
  // The function captures this, so the gate must outlive the worker that calls it. In the tests
  // the gate belongs to the fixture and the worker is local, so the worker goes first.
  CPreviewWorker::Rebuild Function() {
    return [this](CQvDatItemsEvaluate* copy, HWND) {
      // The cast is valid because the tests queue nothing but CountedEvaluation objects, made by
      // Copy.
      const int number = static_cast<CountedEvaluation*>(copy)->Number();
      std::unique_lock<std::mutex> guard(lock_);
      log_.push_back("start " + std::to_string(number));
      ++started_;
      changed_.notify_all();
      // Waiting releases the lock, which lets the test call Open, Note and Log while the rebuild
      // stands at the gate.
      changed_.wait(guard, [this] { return open_; });
      log_.push_back("end " + std::to_string(number));
      // Runs with lock_ held, and the mutex is not recursive. A function put here must not call
      // back into this gate, or the worker would block itself.
      if (inside_) inside_();
      return 1;
    };
  }
  // Counts starts since the gate was made, not those running now. It returns once a rebuild has
  // logged its start, which may still be waiting at the gate.
  void WaitForStarts(int count) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [&] { return started_ >= count; });
  }
  void Open() {
    std::lock_guard<std::mutex> guard(lock_);
    // The gate stays open for later rebuilds too, so a second one passes without another call.
    open_ = true;
    changed_.notify_all();
  }
  void Close() {
    std::lock_guard<std::mutex> guard(lock_);
    open_ = false;
  }
  // Writes into the same log as the rebuild, so the order of events on different threads can be
  // compared as one list.
  void Note(const std::string& text) {
    std::lock_guard<std::mutex> guard(lock_);
    log_.push_back(text);
  }
  std::vector<std::string> Log() {
    std::lock_guard<std::mutex> guard(lock_);
    return log_;
  }
  // Run inside the rebuild, on the worker, after the gate (before the test starts the worker).
  std::function<void()> inside_;

 private:
  // Guards the log, the start count and the gate flag. One condition variable serves both waits,
  // so each waiter checks its own condition after waking.
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> log_;
  int started_ = 0;
  bool open_ = false;
};

class PreviewWorkerTest : public ::testing::Test {
 protected:
  // Each copy notes its number in deleted_ when it is deleted, which makes the time of deletion
  // visible to the tests.
  std::unique_ptr<CQvDatItemsEvaluate> Copy(int number) { return std::make_unique<CountedEvaluation>(number, deleted_); }

  DeletionLog deleted_;
  GatedRebuild gate_;
  CPreviewStatus status_;
};

TEST_F(PreviewWorkerTest, OfThreeQueuedRequestsOnlyTheNewestIsDrawn) {
  CPreviewWorker worker(&status_, gate_.Function());
  // Queues three requests before Start, so the worker finds them together and cannot begin with
  // the first.
  worker.AddRequest(Copy(1));
  worker.AddRequest(Copy(2));
  worker.AddRequest(Copy(3));
  EXPECT_EQ(worker.QueuedCount(), 3);
  ASSERT_TRUE(worker.Start());
  gate_.WaitForStarts(1);
  // Read while rebuild 3 stands at the closed gate: copies 1 and 2 are already gone and copy 3 is
  // still in use.
  EXPECT_EQ(deleted_.Numbers(), (std::vector<int>{1, 2})) << "the older copies go unseen, before the rebuild";
  gate_.Open();
  worker.Stop();
  EXPECT_EQ(worker.QueuedCount(), 0);
  EXPECT_EQ(gate_.Log(), (std::vector<std::string>{"start 3", "end 3"}));
  EXPECT_EQ(deleted_.Numbers(), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(worker.IsRunning());
}

TEST_F(PreviewWorkerTest, ARequestMadeDuringARebuildWaitsAndIsDrawnNext) {
  CPreviewWorker worker(&status_, gate_.Function());
  worker.AddRequest(Copy(1));
  ASSERT_TRUE(worker.Start());
  gate_.WaitForStarts(1);
  // The expected log has AddRequest return after "end 1", so it needs a thread of its own. Called
  // on the test thread it would wait for a rebuild whose gate is opened further down.
  std::thread user([&] {
    worker.AddRequest(Copy(2));
    gate_.Note("queued 2");
  });
  gate_.Open();
  user.join();
  // Stop leaves queued copies undrawn, so the test waits until the second rebuild has begun before
  // stopping.
  gate_.WaitForStarts(2);
  worker.Stop();
  EXPECT_EQ(gate_.Log(), (std::vector<std::string>{"start 1", "end 1", "queued 2", "start 2", "end 2"}));
  EXPECT_EQ(deleted_.Numbers(), (std::vector<int>{1, 2}));
}

TEST_F(PreviewWorkerTest, StopReturnsOnlyAfterTheRunningRebuild) {
  CPreviewWorker worker(&status_, gate_.Function());
  worker.AddRequest(Copy(1));
  ASSERT_TRUE(worker.Start());
  gate_.WaitForStarts(1);
  // Stop waits for the rebuild at the gate, so it runs on another thread while this one opens the
  // gate.
  std::thread closing([&] {
    worker.Stop();
    gate_.Note("stopped");
  });
  gate_.Open();
  closing.join();
  EXPECT_EQ(gate_.Log(), (std::vector<std::string>{"start 1", "end 1", "stopped"}));
  EXPECT_EQ(deleted_.Numbers(), (std::vector<int>{1}));
}

TEST_F(PreviewWorkerTest, StopKeepsQueuedCopiesAndTheDestructorDeletesThem) {
  {
    CPreviewWorker worker(&status_, gate_.Function());
    ASSERT_TRUE(worker.Start());
    worker.Stop();
    worker.AddRequest(Copy(7));
    EXPECT_EQ(worker.QueuedCount(), 1);
    EXPECT_TRUE(deleted_.Numbers().empty());
  }
  EXPECT_EQ(deleted_.Numbers(), (std::vector<int>{7}));
  EXPECT_TRUE(gate_.Log().empty()) << "a stopped worker draws nothing";
}

TEST_F(PreviewWorkerTest, AStatusLeftTakenByTheRebuildIsGivenBack) {
  gate_.inside_ = [this] { status_.Take(); };
  CPreviewWorker worker(&status_, gate_.Function());
  worker.AddRequest(Copy(1));
  gate_.Open();
  ASSERT_TRUE(worker.Start());
  // Without this wait, Stop could come before the worker takes the request, and the function that
  // takes the status would not run.
  gate_.WaitForStarts(1);
  worker.Stop();
  EXPECT_TRUE(status_.IsFree());
}

TEST_F(PreviewWorkerTest, TheWorkersResourceSwitchLeavesTheUserInterfaceThreadsSource) {
  const HINSTANCE own = AfxGetResourceHandle();
  HINSTANCE seenOnWorker = nullptr;
  // Serves only as a value to compare; no module is loaded from it.
  const auto other = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x5150));
  gate_.inside_ = [&] {
    AfxSetResourceHandle(other);
    seenOnWorker = AfxGetResourceHandle();
  };
  CPreviewWorker worker(&status_, gate_.Function());
  worker.AddRequest(Copy(1));
  gate_.Open();
  ASSERT_TRUE(worker.Start());
  gate_.WaitForStarts(1);
  worker.Stop();
  // The worker wrote this variable, and reading it without a lock is sound because Stop has waited
  // for the worker. The two checks belong together: the switch took effect on the worker and did
  // not reach this thread.
  EXPECT_EQ(seenOnWorker, other);
  EXPECT_EQ(AfxGetResourceHandle(), own);
}

TEST(PreviewStatus, TakingWaitsForTheHolderAndOnlyTheHolderFreesIt) {
  CPreviewStatus status;
  status.Take();
  status.Take();  // the holder again: no wait
  EXPECT_FALSE(status.IsFree());
  std::mutex lock;
  std::vector<std::string> log;
  std::thread other([&] {
    status.Free();  // not the holder: nothing
    status.Take();
    std::lock_guard<std::mutex> guard(lock);
    log.push_back("taken by the other thread");
    status.Free();
  });
  {
    std::lock_guard<std::mutex> guard(lock);
    log.push_back("freed by the holder");
  }
  // One Free is enough after two calls of Take by the same thread, so the flag does not count. The
  // log entry is made before this line, because the other thread can write its own as soon as the
  // status is free.
  status.Free();
  other.join();
  EXPECT_EQ(log, (std::vector<std::string>{"freed by the holder", "taken by the other thread"}));
  EXPECT_TRUE(status.IsFree());
}

}  // namespace
}  // namespace qor::evaluate::ui::test
