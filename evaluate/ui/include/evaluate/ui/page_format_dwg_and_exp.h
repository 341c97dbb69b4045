// The second tab of the main dialogs (template 14014): the drawing-format page on the left and the export-format
// page on its right, both child windows of this page, which forwards the main dialog's calls to both halves (the
// drawing half first). Both halves report to the owner: the main dialog gives it to them, and the window's
// making hands it on again.
#pragma once

#include <memory>

#include "evaluate/items_evaluate.h"
#include "evaluate/ui/page_format.h"
#include "evaluate/ui/page_format_dwg.h"
#include "mfc/property_page.h"

namespace qor::evaluate::ui {

class CPageFormatDwgAndExp : public CPropertyPage {
  DECLARE_DYNCREATE(CPageFormatDwgAndExp)

 public:
  static constexpr UINT IDD = 14014;

  // Both halves made, no evaluation, no owner.
  CPageFormatDwgAndExp();
  ~CPageFormatDwgAndExp() override;

  CQvDatItemsEvaluate* m_evaluate = nullptr;  // borrowed; handed to both halves when the window is made
  CWnd* m_owner = nullptr;                    // borrowed: the main dialog
  std::unique_ptr<CPageFormatDwg> m_pageDwg;
  std::unique_ptr<CPageFormat> m_pageFormat;

  // Hands the evaluation and the owner to both halves, makes their windows and places them side by side; FALSE
  // without either half.
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Whether the last OnOK of either half refused a number the user typed.
  bool NumberRefused() const;
  void LoadFromEvaluation();
  void SetExportKind(QvDatTableType::QvTabExport kind);
};

}  // namespace qor::evaluate::ui
