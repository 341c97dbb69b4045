/*
 * Runs a dialog that asks for a colour number and closes with OK only for 1 to 255. The text
 * travels between the edit and m_text through the data exchange, and OnOK reads it from there. A
 * refused number brings a message and puts the focus back on the edit.
 */
#include "cut/color_number_dlg.h"

#include "controls/edit_list_messages.h"
#include "cut/settings_lists.h"
#include "host_api/number_text.h"
#include "info/info_module_app.h"
#include "mfc/data_exchange.h"
#include "win/control_edit.h"
#include "win/message_box.h"

namespace {

constexpr int kNumberEdit = 2001;
constexpr UINT kBadColourText = 58;
constexpr UINT kModuleCaption = 1;

}  // namespace

void SetModuleIcon(CWnd& window) {
  if (const CInfoModuleApp* app = CInfoModuleApp::Current(); app != nullptr && app->m_moduleIcon != nullptr) {
    window.SetIcon(app->m_moduleIcon, TRUE);
    window.SetIcon(app->m_moduleIcon, FALSE);
  }
}

BEGIN_MESSAGE_MAP(CColorNumberDlg, CDialog)
END_MESSAGE_MAP()

void CColorNumberDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kNumberEdit, m_text);
}

BOOL CColorNumberDlg::OnInitDialog() {
  edit_.SubclassDlgItem(kNumberEdit, this);
  CDialog::OnInitDialog();
  SetModuleIcon(*this);
  return TRUE;
}

// Enter in the edit selects its whole text and is consumed here, so the base class does not see
// it.
BOOL CColorNumberDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == kInPlaceEnter && pMsg->hwnd == edit_.m_hWnd) {
    edit_.SendMessage(EM_SETSEL, 0, -1);
    edit_.SendMessage(EM_SCROLLCARET, 0, 0);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CColorNumberDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // A long run of digits reads as the largest integer, so it is refused like any number above 255.
  const int number = qor::TextToInt(static_cast<const char*>(m_text));
  // So 255 closes the dialog, while 0 and 256 leave it open with the typed text in place.
  if (number >= 1 && number <= 255) {
    EndDialog(IDOK);
    return;
  }
  MessageBoxA(m_hWnd, ModuleString(kBadColourText), ModuleString(kModuleCaption), MB_OK | MB_ICONERROR);
  edit_.SetFocus();
}
