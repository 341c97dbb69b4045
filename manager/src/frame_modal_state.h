// The main frame's modal state for the time a long piece of work runs inside a handler of one of its views (a
// transfer's progress dialog, the colour change): the frame and every window it owns (the property frame, the find
// window) take no input, so nothing changes the database under the work while it lets the windows run.
#pragma once

#include "mfc/afxwin.h"

namespace qor::manager {

class FrameModalState {
 public:
  // The frame of the view's top-level window; none (nothing done) when it is no frame.
  explicit FrameModalState(CWnd& view) : frame_(dynamic_cast<CFrameWnd*>(view.GetTopLevelParent())) {
    if (frame_ != nullptr) frame_->BeginModalState();
  }
  ~FrameModalState() {
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->EndModalState();
  }
  FrameModalState(const FrameModalState&) = delete;
  FrameModalState& operator=(const FrameModalState&) = delete;

  CFrameWnd* frame() const { return frame_; }

 private:
  CFrameWnd* frame_;  // borrowed
};

}  // namespace qor::manager
