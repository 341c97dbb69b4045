// A view that gets the focus becomes its frame's active view (see mfc/view.h), so that the frame's commands reach
// it first; in a splitter this makes it the active pane.
#include "mfc/frame_wnd.h"
#include "mfc/view.h"

void CView::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  CFrameWnd* frame = GetParentFrame();
  if (frame != nullptr && frame->GetActiveView() != this) frame->SetActiveView(this);
}
