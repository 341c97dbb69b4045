/*
 * Rebuilds previews on a background thread from queued copies of the evaluation. AddRequest takes
 * ownership of a copy, and Run picks the newest one, drops the older ones and passes it to the
 * rebuild function. m_queueLock guards the queue and m_runLock the run flag, which Stop clears
 * before it waits for the thread to end.
 */
#include "evaluate/ui/preview_worker.h"

#include <chrono>
#include <utility>

#include "evaluate/items_evaluate.h"
#include "evaluate/ui/preview_status.h"
#include "win/handle.h"
#include "win/sync.h"
#include "win/thread.h"

CPreviewWorker::CPreviewWorker(CPreviewStatus* status, Rebuild rebuild)
    : m_status(status), m_rebuild(rebuild ? std::move(rebuild) : Rebuild(&CQvDatItemsEvaluate::reloadPreviewDlg)) {}

CPreviewWorker::~CPreviewWorker() {
  Stop();
  std::lock_guard<std::mutex> guard(m_queueLock);
  m_queue.clear();
}

bool CPreviewWorker::Start() {
  if (m_thread != nullptr) return true;
  {
    // Set before CreateThread, or Run could read false after its first pass and end at once.
    std::lock_guard<std::mutex> guard(m_runLock);
    m_run = true;
  }
  m_thread = CreateThread(nullptr, 0, &CPreviewWorker::PreviewThreadProc, this, 0, nullptr);
  if (m_thread == nullptr) {
    std::lock_guard<std::mutex> guard(m_runLock);
    m_run = false;
  }
  return m_thread != nullptr;
}

// The flag is cleared under m_runLock, so the wake-up can't fall between the check and the wait in
// Run. A rebuild under way is finished first, as the wait for the thread has no time limit.
void CPreviewWorker::Stop() {
  {
    std::lock_guard<std::mutex> guard(m_runLock);
    m_run = false;
  }
  m_stopped.notify_all();
  if (m_thread == nullptr) return;
  WaitForSingleObject(m_thread, INFINITE);
  CloseHandle(m_thread);
  m_thread = nullptr;
}

void CPreviewWorker::AddRequest(std::unique_ptr<CQvDatItemsEvaluate> copy) {
  if (copy == nullptr) return;
  std::lock_guard<std::mutex> guard(m_queueLock);
  m_queue.push_back(std::move(copy));
}

int CPreviewWorker::QueuedCount() const {
  std::lock_guard<std::mutex> guard(m_queueLock);
  return static_cast<int>(m_queue.size());
}

DWORD WINAPI CPreviewWorker::PreviewThreadProc(LPVOID parameter) {
  auto* worker = static_cast<CPreviewWorker*>(parameter);
  if (worker == nullptr) return static_cast<DWORD>(-10);
  return worker->Run();
}

bool CPreviewWorker::Running() const {
  std::lock_guard<std::mutex> guard(m_runLock);
  return m_run;
}

DWORD CPreviewWorker::Run() {
  do {
    std::unique_ptr<CQvDatItemsEvaluate> newest;
    std::vector<std::unique_ptr<CQvDatItemsEvaluate>> superseded;
    {
      std::lock_guard<std::mutex> guard(m_queueLock);
      if (!m_queue.empty()) {
        newest = std::move(m_queue.back());
        m_queue.pop_back();
        // With copies A, B and C queued, C is rebuilt and A and B are dropped.
        superseded = std::move(m_queue);
        m_queue.clear();
      }
    }
    if (newest == nullptr) {
      std::unique_lock<std::mutex> guard(m_runLock);
      // AddRequest doesn't signal, so a new request may wait up to kIdleWaitMs; Stop ends the wait
      // early.
      m_stopped.wait_for(guard, std::chrono::milliseconds(kIdleWaitMs), [this] { return !m_run; });
    }
    superseded.clear();
    if (newest != nullptr) {
      {
        std::lock_guard<std::mutex> guard(m_queueLock);
        m_rebuild(newest.get(), m_owner);
      }
      if (m_status != nullptr) m_status->Free();
      newest.reset();
    }
  } while (Running());
  return 1;
}
