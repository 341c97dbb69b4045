// The exported dialog members of CQvDatItemsEvaluate (see items_evaluate.h): the main dialogs with the table-style
// rounds, the wait window and the name and note of a saved evaluation.
#include <memory>

#include "evaluate/items_evaluate.h"
#include "evaluate/items_evaluate_app.h"
#include "evaluate/ui/evaluate_main_dlg.h"
#include "evaluate/ui/small_dialogs.h"
#include "mfc/string.h"
#include "mfc/wnd.h"

namespace {

constexpr INT_PTR kTableStyleRequest = 100;
constexpr UINT kStringOwnEvaluation = 14;

// Runs the dialog until it ends with anything but the table-style request; on OK the last templates and settings
// are kept.
int RunMainDialog(CQvDatItemsEvaluate& evaluate, qor::evaluate::ui::CEvaluateDlgBase& dialog) {
  dialog.m_dialogTitle = evaluate.m_dialogTitle.c_str();
  INT_PTR result = 0;
  for (;;) {
    evaluate.setAcadTableStyleActual();
    result = dialog.DoModal();
    if (result != kTableStyleRequest) break;
    evaluate.callAcadTableStyleDlg();
  }
  if (result == IDOK) {
    evaluate.SaveTemplateLast();
    evaluate.SaveLastToFile();
  }
  CQvDatItemsEvaluate::showPreviewDialog(nullptr, false);
  return static_cast<int>(result);
}

}  // namespace

int CQvDatItemsEvaluate::RunDialog(HWND parent) {
  qor::evaluate::ScopedLibraryResources resources;
  callWait(nullptr);
  CString ownEvaluation;
  ownEvaluation.LoadString(kStringOwnEvaluation);
  m_fileName = ownEvaluation.GetString();
  if (static_cast<unsigned int>(m_type) > QvDatTableType::eval2dConcrete) return -1;
  if (m_type == QvDatTableType::evalBuildingServices || m_type == QvDatTableType::evalBuildingServicesSeparate)
    return RunDialog_QOR(parent);
  return RunDialog_Room(parent);
}

int CQvDatItemsEvaluate::RunDialog_QOR(HWND parent) {
  auto dialog = std::make_unique<qor::evaluate::ui::CEvaluateMainDlg>(this, CWnd::FromHandle(parent));
  return RunMainDialog(*this, *dialog);
}

int CQvDatItemsEvaluate::RunDialog_Room(HWND parent) {
  if (GetTableCount() != 1) return -1;
  auto dialog = std::make_unique<qor::evaluate::ui::CEvaluateRoomMainDlg>(this, CWnd::FromHandle(parent));
  return RunMainDialog(*this, *dialog);
}

int CQvDatItemsEvaluate::callWait(HWND parent) {
  qor::evaluate::ScopedLibraryResources resources;
  if (parent != nullptr && m_pDlgWait == nullptr) {
    m_pDlgWait = new CDlgWait;
    m_pDlgWait->Create(CDlgWait::IDD, CWnd::FromHandle(parent));
    return 1;
  }
  if (m_pDlgWait != nullptr) {
    m_pDlgWait->DestroyWindow();
    delete m_pDlgWait;
    m_pDlgWait = nullptr;
  }
  return 0;
}

bool CQvDatItemsEvaluate::InputItemsEvaluateDataDlg(HWND parent) {
  if (static_cast<unsigned int>(m_type) > QvDatTableType::eval2dConcrete) return true;
  CSaveEvaluationDlg dialog(CWnd::FromHandle(parent));
  if (dialog.DoModal() != IDOK) return false;
  m_name = dialog.m_name.GetString();
  m_note = dialog.m_note.GetString();
  return true;
}
