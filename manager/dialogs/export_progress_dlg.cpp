/*
 * Runs a product export inside a progress window. RunTransfer makes one blocking ExportProduct
 * call, during which the callback pumps messages so that the window can repaint and Cancel can be
 * clicked. Cancel and the close box only set m_stop; RunTransfer ends the dialog after the export
 * has returned.
 */
#include "export_progress_dlg.h"

#include "db_doc.h"
#include "message_pump.h"
#include "mfc/data_exchange.h"

namespace {

constexpr UINT kTemplate = 181;
constexpr int kProgressBar = 1097;

}  // namespace

IMPLEMENT_DYNAMIC(ExportProgressDlg, TransferProgressDlg)

BEGIN_MESSAGE_MAP(ExportProgressDlg, TransferProgressDlg)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

ExportProgressDlg::ExportProgressDlg(CWnd* pParentWnd) : TransferProgressDlg(kTemplate, pParentWnd) {}

void ExportProgressDlg::DoDataExchange(CDataExchange* pDX) {
  TransferProgressDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kProgressBar, m_progress);
}

BOOL ExportProgressDlg::OnInitDialog() {
  TransferProgressDlg::OnInitDialog();
  m_stop = 0;
  m_progress.SetRange(0, 100);
  return TRUE;
}

void ExportProgressDlg::RunTransfer() {
  ItemRecordset* database = m_pDocument != nullptr ? m_pDocument->m_pDatabase : nullptr;
  m_result = database != nullptr ? database->ExportProduct(m_productCode.c_str(), m_targetPath.c_str(),
                                                          &ExportProgressCallback, this)
                                : kItemDbInvalidArgument;
  EndDialog(m_result != 0 ? IDCANCEL : IDOK);
}

// The base handler would let Enter end the dialog in the middle of the export.
void ExportProgressDlg::OnOK() {}

void ExportProgressDlg::OnCancel() { m_stop = 1; }

void ExportProgressDlg::OnClose() { m_stop = 1; }

int ExportProgressCallback(int code, LONG_PTR, LONG_PTR position, void* context) {
  // Pumping first lets a waiting Cancel click set m_stop before the query below reads it.
  qor::manager::PumpWaitingMessages();
  auto* dialog = static_cast<ExportProgressDlg*>(context);
  ++dialog->m_notices;
  switch (code) {
    case 21: return dialog->m_stop == 0 ? 1 : 0;
    case 32: {
      const int now = dialog->m_progress.GetPos();
      // With the bar at 40, position 41 is skipped, as both halve to 20; 42 moves it.
      if (static_cast<int>(position) / 2 != now / 2) dialog->m_progress.SetPos(static_cast<int>(position));
      return 0;
    }
    default: return 0;
  }
}
