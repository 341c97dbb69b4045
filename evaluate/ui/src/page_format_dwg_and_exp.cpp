/*
 * Shows the drawing format page and the font format page side by side as one property page. The
 * constructor makes the two page objects, and OnInitDialog gives them their windows. Loading,
 * storing and the export kind are passed on to both, and their refusal flags are combined into one
 * answer.
 */
#include "evaluate/ui/page_format_dwg_and_exp.h"

#include "mfc/geometry.h"

namespace qor::evaluate::ui {

IMPLEMENT_DYNCREATE(CPageFormatDwgAndExp, CPropertyPage)

CPageFormatDwgAndExp::CPageFormatDwgAndExp()
    : CPropertyPage(IDD), m_pageDwg(std::make_unique<CPageFormatDwg>()),
      m_pageFormat(std::make_unique<CPageFormat>()) {}

CPageFormatDwgAndExp::~CPageFormatDwgAndExp() = default;

BOOL CPageFormatDwgAndExp::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (m_pageDwg == nullptr || m_pageFormat == nullptr) return FALSE;
  // Both halves report to the main dialog: their changes are marked, the preview refreshed and the table-style
  // button heard there.
  m_pageDwg->m_evaluate = m_evaluate;
  m_pageDwg->m_owner = m_owner;
  m_pageFormat->m_evaluate = m_evaluate;
  m_pageFormat->m_owner = m_owner;
  // Create runs the half's OnInitDialog, which fills lists and loads values only if m_evaluate is
  // set, so the pointers must be assigned before.
  m_pageDwg->Create(this);
  m_pageFormat->Create(this);
  CRect left;
  m_pageDwg->GetClientRect(&left);
  CRect right;
  m_pageFormat->GetClientRect(&right);
  m_pageDwg->MoveWindow(0, 0, left.Width(), left.Height());
  // Starts where the left half ends: a left width of 300 puts it at x = 300.
  m_pageFormat->MoveWindow(left.Width(), 0, right.Width(), right.Height());
  m_pageDwg->ShowWindow(SW_SHOW);
  m_pageFormat->ShowWindow(SW_SHOW);
  return TRUE;
}

void CPageFormatDwgAndExp::OnOK() {
  if (m_pageDwg != nullptr) m_pageDwg->OnOK();
  if (m_pageFormat != nullptr) m_pageFormat->OnOK();
  CPropertyPage::OnOK();
}

// Meaningful after OnOK, in which each half clears and sets its own flag.
bool CPageFormatDwgAndExp::NumberRefused() const {
  return (m_pageDwg != nullptr && m_pageDwg->m_numberRefused) ||
         (m_pageFormat != nullptr && m_pageFormat->m_numberRefused);
}

void CPageFormatDwgAndExp::LoadFromEvaluation() {
  if (m_pageDwg != nullptr) m_pageDwg->LoadFromEvaluation();
  if (m_pageFormat != nullptr) m_pageFormat->LoadFromEvaluation();
}

void CPageFormatDwgAndExp::SetExportKind(QvDatTableType::QvTabExport kind) {
  if (m_pageDwg != nullptr) m_pageDwg->SetExportKind(kind);
  if (m_pageFormat != nullptr) m_pageFormat->SetExportKind(kind);
}

}  // namespace qor::evaluate::ui
