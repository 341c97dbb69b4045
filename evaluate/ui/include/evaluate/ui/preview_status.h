// The preview's status flag: a cooperative lock over its entity list (preview_entities.h), shared by the
// user-interface thread (painting, the zoom commands) and the preview worker (the drawing plug-in rebuilding the
// list).
//
// Free means nobody uses the list. Take waits until the flag is free and holds it for the calling thread; a thread
// that holds it already takes it again without waiting (the plug-in may report "taken" twice). Free gives it back
// when the calling thread holds it and does nothing otherwise, so one thread can never free the list under
// another one's work. IsFree only looks.
//
// The wait has no limit: a holder must give the flag back. The preview worker frees it after every rebuild, so a
// plug-in that forgets cannot stop painting for good.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

class CPreviewStatus {
 public:
  CPreviewStatus() = default;
  CPreviewStatus(const CPreviewStatus&) = delete;
  CPreviewStatus& operator=(const CPreviewStatus&) = delete;

  void Take();
  void Free();
  bool IsFree() const;

 private:
  mutable std::mutex m_lock;
  std::condition_variable m_freed;
  bool m_free = true;
  std::thread::id m_holder;
};

// Holds the status flag for a scope.
class CPreviewStatusHold {
 public:
  explicit CPreviewStatusHold(CPreviewStatus& status) : m_status(status) { m_status.Take(); }
  ~CPreviewStatusHold() { m_status.Free(); }
  CPreviewStatusHold(const CPreviewStatusHold&) = delete;
  CPreviewStatusHold& operator=(const CPreviewStatusHold&) = delete;

 private:
  CPreviewStatus& m_status;
};
