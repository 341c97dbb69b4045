// CPreviewWorker: the preview's one worker thread. The preview dialog queues merged copies of the evaluation made on
// the user-interface thread; the worker rebuilds the preview from the newest one (CQvDatItemsEvaluate::
// reloadPreviewDlg: the pipeline and the drawing plug-in in preview mode) and deletes the older ones unseen.
//
// The loop: take the newest queued copy and drop the others; with nothing queued, wait 300 ms (Stop cuts the wait
// short); run the rebuild on the copy while holding the queue lock, so that a request made meanwhile waits for the
// rebuild and is drawn on the next pass; delete the copy; go on while the run flag is set.
//
// Ownership: the worker owns every queued copy and the copy it is rebuilding. Stop leaves queued copies queued;
// the destructor stops and deletes them.
//
// Threads: AddRequest, Start and Stop are called on the user-interface thread. Stop waits without a limit for the
// rebuild that is running; a rebuild must therefore never wait for the user-interface thread (it may post to it).
// The rebuild is followed by freeing the preview's status flag (when a status is given), so a plug-in that leaves
// the flag taken cannot block painting.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "win/thread.h"
#include "win/types.h"

class CQvDatItemsEvaluate;
class CPreviewStatus;

class CPreviewWorker {
 public:
  // The rebuild of one copy for the owner window; the copy stays the worker's.
  using Rebuild = std::function<int(CQvDatItemsEvaluate* copy, HWND owner)>;
  static constexpr DWORD kIdleWaitMs = 300;

  // `rebuild` defaults to CQvDatItemsEvaluate::reloadPreviewDlg; `status` (borrowed, may be null) is freed after
  // each rebuild.
  explicit CPreviewWorker(CPreviewStatus* status = nullptr, Rebuild rebuild = nullptr);
  ~CPreviewWorker();
  CPreviewWorker(const CPreviewWorker&) = delete;
  CPreviewWorker& operator=(const CPreviewWorker&) = delete;

  // The window handed to each rebuild (the preview dialog's parent). Set it while no thread runs.
  void SetOwner(HWND owner) { m_owner = owner; }
  HWND Owner() const { return m_owner; }

  // Starts the thread when none runs; false when it could not be made.
  bool Start();
  // Ends the thread after the rebuild it is running, and waits for it. Nothing when none runs.
  void Stop();
  bool IsRunning() const { return m_thread != nullptr; }

  // Queues a copy (null is ignored).
  void AddRequest(std::unique_ptr<CQvDatItemsEvaluate> copy);
  int QueuedCount() const;

 private:
  static DWORD WINAPI PreviewThreadProc(LPVOID parameter);
  DWORD Run();
  bool Running() const;

  CPreviewStatus* m_status;  // borrowed
  Rebuild m_rebuild;
  HWND m_owner = nullptr;
  HANDLE m_thread = nullptr;

  mutable std::mutex m_runLock;  // guards m_run
  std::condition_variable m_stopped;
  bool m_run = false;

  mutable std::mutex m_queueLock;  // guards m_queue; held through a rebuild
  std::vector<std::unique_ptr<CQvDatItemsEvaluate>> m_queue;
};
