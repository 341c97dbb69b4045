// The exported preview members of CQvDatItemsEvaluate (see items_evaluate.h): the drawing plug-in's interface to
// the preview window object and the main dialogs' switches.
#include <memory>

#include "evaluate/items_evaluate.h"
#include "evaluate/ui/preview_dlg.h"
#include "mfc/wait_cursor.h"
#include "mfc/wnd.h"

void CQvDatItemsEvaluate::removeAllEntPreviewDialog() {
  if (m_pDlgPreview == nullptr) return;
  m_pDlgPreview->List().RemoveAll();
}

void CQvDatItemsEvaluate::addLineToPreviewDialog(double x1, double y1, double x2, double y2, int penStyle,
                                                 float penWidth, int colour) {
  if (m_pDlgPreview == nullptr) return;
  auto line = std::make_unique<CPreviewEnt>();
  line->m_kind = CPreviewEnt::kLine;
  line->m_penStyle = penStyle;
  line->m_penWidth = penWidth;
  line->m_colour = colour;
  line->AddPoint(x1, y1);
  line->AddPoint(x2, y2);
  m_pDlgPreview->List().AddEnt(std::move(line));
}

void CQvDatItemsEvaluate::addTextToPreviewDialog(double x, double y, const char* text, double textHeight,
                                                 double widthFactor, int penStyle, float penWidth, int colour,
                                                 QvDatTableType::QvTabAlignment alignment) {
  if (m_pDlgPreview == nullptr) return;
  auto entity = std::make_unique<CPreviewEnt>();
  entity->m_kind = CPreviewEnt::kText;
  entity->m_text = text != nullptr ? text : "";
  entity->m_textHeight = textHeight;
  entity->m_widthFactor = widthFactor;
  entity->m_penStyle = penStyle;
  entity->m_penWidth = penWidth;
  entity->m_colour = colour;
  entity->m_alignment = alignment;
  entity->m_weight = 400;
  entity->AddPoint(x, y);
  m_pDlgPreview->List().AddEnt(std::move(entity));
}

void CQvDatItemsEvaluate::setStatusPreviewDialog(bool free) {
  if (m_pDlgPreview == nullptr) return;
  CPreviewStatus& status = m_pDlgPreview->Preview().Status();
  if (free) {
    status.Free();
  } else {
    status.Take();
  }
}

bool CQvDatItemsEvaluate::statusPreviewDialog() {
  return m_pDlgPreview != nullptr && m_pDlgPreview->Preview().Status().IsFree();
}

void CQvDatItemsEvaluate::showPreviewDialog(HWND parent, bool show) {
  if (m_pDlgPreview == nullptr) return;
  if (show) {
    m_pDlgPreview->CreatePreview(CWnd::FromHandle(parent));
  } else {
    m_pDlgPreview->DestroyPreview();
  }
}

int CQvDatItemsEvaluate::reloadPreviewDialog(CQvDatItemsEvaluate* evaluate) {
  if (m_pDlgPreview == nullptr || evaluate == nullptr) return -1;
  std::unique_ptr<CQvDatItemsEvaluate> copy;
  {
    CWaitCursor wait;
    copy = evaluate->m_tabManager.GetCompleteItemsEvaluate();
  }
  if (copy == nullptr) return -1;
  m_pDlgPreview->Worker().AddRequest(std::move(copy));
  return 1;
}
