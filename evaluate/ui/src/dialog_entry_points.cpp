// The exported dialog members of CQvDatItemsEvaluate (see items_evaluate.h): the wait window and the name and note
// of a saved evaluation.
#include "evaluate/items_evaluate.h"
#include "evaluate/items_evaluate_app.h"
#include "evaluate/ui/small_dialogs.h"
#include "mfc/wnd.h"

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
