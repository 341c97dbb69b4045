/*
 * Asks a yes/no question and carries the answer in m_focusNo, not in the result of DoModal.
 * AskYesNo sets caption, question and starting button before DoModal, because OnInitDialog reads
 * them; the handlers then overwrite m_focusNo from the actual focus.
 */
#include "info/question_dialog.h"

#include "info/info_module_app.h"
#include "mfc/data_exchange.h"
#include "mfc/message_map.h"
#include "win/control_button.h"
#include "win/menu.h"
#include "win/messages.h"

namespace {

constexpr int kQuestionText = 1008;

}  // namespace

BEGIN_MESSAGE_MAP(CQuestionDlg, CDialog)
  ON_BN_CLICKED(IDYES, &CQuestionDlg::OnYes)
  ON_BN_CLICKED(IDNO, &CQuestionDlg::OnNo)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

void CQuestionDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDNO, m_no);
  DDX_Control(pDX, IDYES, m_yes);
}

BOOL CQuestionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE); menu != nullptr) EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  if (const CInfoModuleApp* app = CInfoModuleApp::Current(); app != nullptr && app->m_moduleIcon != nullptr) {
    SetIcon(app->m_moduleIcon, TRUE);
    SetIcon(app->m_moduleIcon, FALSE);
  }
  if (!m_caption.IsEmpty()) SetWindowText(m_caption);
  if (!m_question.IsEmpty()) SetDlgItemText(kQuestionText, m_question);
  GotoDlgCtrl(m_focusNo ? &m_no : &m_yes);
  // FALSE keeps the focus just set; TRUE would let the dialog manager choose the control.
  return FALSE;
}

void CQuestionDlg::ReadFocus() { m_focusNo = (m_no.GetState() & BST_FOCUS) != 0; }

void CQuestionDlg::OnYes() {
  // The focus moves first because ReadFocus looks only at the No button's focus state.
  GotoDlgCtrl(&m_yes);
  ReadFocus();
  EndDialog(IDYES);
}

void CQuestionDlg::OnNo() {
  GotoDlgCtrl(&m_no);
  ReadFocus();
  EndDialog(IDNO);
}

void CQuestionDlg::OnClose() {
  // Closing counts as the button that has the focus at that moment.
  ReadFocus();
  Default();
}

int AskYesNo(HWND owner, const char* question, const char* caption, bool focusNo) {
  CQuestionDlg dialog(CWnd::FromHandle(owner));
  if (caption != nullptr) dialog.m_caption = caption;
  if (question != nullptr) dialog.m_question = question;
  dialog.m_focusNo = focusNo ? TRUE : FALSE;
  dialog.DoModal();
  // If the dialog cannot be opened, the preset button is the answer.
  return dialog.m_focusNo ? IDNO : IDYES;
}
