/*
 * Asks for a mask in a modal dialog: data exchange attaches the edit box, the box opens with a
 * preset text, and OK copies its text into the member the caller reads.
 */
#include "import_mask_dlg.h"

#include "dialog_icon.h"
#include "manager_app.h"
#include "mfc/data_exchange.h"

namespace {

constexpr UINT kTemplate = 183;
constexpr int kMaskBox = 1030;

}  // namespace

IMPLEMENT_DYNAMIC(ImportMaskDlg, CDialog)

BEGIN_MESSAGE_MAP(ImportMaskDlg, CDialog)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

ImportMaskDlg::ImportMaskDlg(CWnd* pParentWnd) : CDialog(MAKEINTRESOURCEA(kTemplate), pParentWnd) {}

void ImportMaskDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kMaskBox, m_maskBox);
}

BOOL ImportMaskDlg::OnInitDialog() {
  // The base call runs the data exchange that attaches m_maskBox, so it must come before the box's
  // text is set.
  CDialog::OnInitDialog();
  qor::manager::SetManagerDialogIcon(*this);
  m_maskBox.SetWindowText("*");
  return TRUE;
}

void ImportMaskDlg::OnOK() {
  CString mask;
  m_maskBox.GetWindowText(mask);
  m_mask = static_cast<LPCTSTR>(mask);
  EndDialog(IDOK);
}

BOOL ImportMaskDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }
