/*
 * Lets one thread at a time hold the preview; Take blocks until the holder calls Free.
 */
#include "evaluate/ui/preview_status.h"

void CPreviewStatus::Take() {
  std::unique_lock<std::mutex> guard(m_lock);
  const std::thread::id self = std::this_thread::get_id();
  // Repeated calls by the holder are not counted, so a single Free releases it.
  if (!m_free && m_holder == self) return;
  m_freed.wait(guard, [this] { return m_free; });
  m_free = false;
  m_holder = self;
}

void CPreviewStatus::Free() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_free || m_holder != std::this_thread::get_id()) return;
    m_free = true;
    m_holder = std::thread::id();
  }
  m_freed.notify_all();
}

bool CPreviewStatus::IsFree() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_free;
}
