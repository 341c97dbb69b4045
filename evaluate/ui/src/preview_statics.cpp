// The library's preview window behind the evaluation's preview members (see items_evaluate.h): the drawing
// plug-in's interface to the preview window object, the main dialogs' switches and the end of a preview run.
#include <memory>

#include "evaluate/items_evaluate.h"
#include "evaluate/ui/preview_dlg.h"
#include "library_dialogs.h"
#include "mfc/wait_cursor.h"
#include "mfc/wnd.h"
#include "win/message_queue.h"
#include "win/window.h"

namespace qor::evaluate::ui {

// m_pDlgPreview may be null when there is no preview; this and the adding methods then do nothing,
// so drawing code can call them without asking first.
void LibraryDialogs::RemoveAllFromPreview() const {
  CPreviewDlg* preview = CQvDatItemsEvaluate::m_pDlgPreview;
  if (preview == nullptr) return;
  preview->List().RemoveAll();
}

// Coordinates stay in drawing units and the colour stays an index; both are converted only when
// the window paints.
void LibraryDialogs::AddLineToPreview(double x1, double y1, double x2, double y2, int penStyle, float penWidth,
                                      int colour) const {
  CPreviewDlg* preview = CQvDatItemsEvaluate::m_pDlgPreview;
  if (preview == nullptr) return;
  auto line = std::make_unique<CPreviewEnt>();
  line->m_kind = CPreviewEnt::kLine;
  line->m_penStyle = penStyle;
  line->m_penWidth = penWidth;
  line->m_colour = colour;
  line->AddPoint(x1, y1);
  line->AddPoint(x2, y2);
  preview->List().AddEnt(std::move(line));
}

void LibraryDialogs::AddTextToPreview(double x, double y, const char* text, double textHeight, double widthFactor,
                                      int penStyle, float penWidth, int colour,
                                      QvDatTableType::QvTabAlignment alignment) const {
  CPreviewDlg* preview = CQvDatItemsEvaluate::m_pDlgPreview;
  if (preview == nullptr) return;
  auto entity = std::make_unique<CPreviewEnt>();
  entity->m_kind = CPreviewEnt::kText;
  // A null text is kept as an empty one, since std::string cannot be built from null.
  entity->m_text = text != nullptr ? text : "";
  entity->m_textHeight = textHeight;
  entity->m_widthFactor = widthFactor;
  entity->m_penStyle = penStyle;
  entity->m_penWidth = penWidth;
  entity->m_colour = colour;
  entity->m_alignment = alignment;
  // Normal weight; it replaces the bold weight of the preview's font template when the text is
  // drawn.
  entity->m_weight = 400;
  entity->AddPoint(x, y);
  preview->List().AddEnt(std::move(entity));
}

// Taking blocks while another thread holds the status. Freeing works only from the thread that
// took it, so both calls must come from the same thread.
void LibraryDialogs::SetPreviewStatus(bool free) const {
  CPreviewDlg* preview = CQvDatItemsEvaluate::m_pDlgPreview;
  if (preview == nullptr) return;
  CPreviewStatus& status = preview->Preview().Status();
  if (free) {
    status.Free();
  } else {
    status.Take();
  }
}

bool LibraryDialogs::PreviewStatusIsFree() const {
  CPreviewDlg* preview = CQvDatItemsEvaluate::m_pDlgPreview;
  // A missing preview counts as not free. Another thread may take the status right after this
  // answer.
  return preview != nullptr && preview->Preview().Status().IsFree();
}

void LibraryDialogs::ShowPreview(HWND parent, bool show) const {
  CPreviewDlg* preview = CQvDatItemsEvaluate::m_pDlgPreview;
  if (preview == nullptr) return;
  if (show) {
    preview->CreatePreview(CWnd::FromHandle(parent));
  } else {
    preview->DestroyPreview();
  }
}

// Returns 1 when a rebuild was queued and -1 when the preview, the evaluation or its merged copy
// is missing.
int LibraryDialogs::QueuePreviewRebuild(CQvDatItemsEvaluate* evaluation) const {
  CPreviewDlg* preview = CQvDatItemsEvaluate::m_pDlgPreview;
  if (preview == nullptr || evaluation == nullptr) return -1;
  std::unique_ptr<CQvDatItemsEvaluate> copy;
  {
    CWaitCursor wait;
    // The worker gets a merged copy of its own, so the rebuild does not read the evaluation while
    // the dialogs change it.
    copy = evaluation->m_tabManager.GetCompleteItemsEvaluateMerged();
  }
  if (copy == nullptr) return -1;
  preview->Worker().AddRequest(std::move(copy));
  return 1;
}

void LibraryDialogs::PreviewRunEnded() const {
  // The preview window exists from before its worker starts until after the worker has ended.
  const CPreviewDlg* preview = CQvDatItemsEvaluate::m_pDlgPreview;
  const HWND window = preview != nullptr ? preview->GetSafeHwnd() : nullptr;
  // Posting returns at once. A sent message would make the caller wait for the dialog's thread,
  // which may itself be busy stopping the worker.
  if (window != nullptr && IsWindow(window)) PostMessageA(window, CPreviewDlg::kPreviewReady, 0, 0);
}

}  // namespace qor::evaluate::ui
