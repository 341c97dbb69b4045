/*
 * Puts a question with four answers to the user and hands the id of the clicked button back as the
 * result of the modal loop. The caller fills m_question and m_caption before running the dialog,
 * because OnInitDialog copies them into the window only once. OnCommand then turns an answer click
 * straight into EndDialog and leaves other commands to CDialog.
 */
#include "conflict_dlg.h"

#include "dialog_icon.h"
#include "manager_app.h"
#include "merge_decision.h"
#include "win/icon.h"
#include "win/menu.h"

namespace {

constexpr UINT kTemplate = 170;
constexpr int kQuestionText = 1004;
constexpr int kQuestionIcon = 1085;

}  // namespace

IMPLEMENT_DYNAMIC(ConflictDlg, CDialog)

BEGIN_MESSAGE_MAP(ConflictDlg, CDialog)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

ConflictDlg::ConflictDlg(CWnd* pParentWnd) : CDialog(MAKEINTRESOURCEA(kTemplate), pParentWnd) {}

BOOL ConflictDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  qor::manager::SetManagerDialogIcon(*this);
  if (CWnd* icon = GetDlgItem(kQuestionIcon)) {
    icon->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconA(nullptr, IDI_QUESTION)));
  }
  SetDlgItemText(kQuestionText, m_question.c_str());
  SetWindowText(m_caption.empty() ? AfxGetAppName() : m_caption.c_str());
  // GetSystemMenu(FALSE) hands out this window's own copy of the menu, so greying Close affects
  // this dialog alone.
  if (CMenu* system = GetSystemMenu(FALSE)) system->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  return TRUE;
}

BOOL ConflictDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED &&
      (id == qor::manager::kAnswerYes || id == qor::manager::kAnswerNo || id == qor::manager::kAnswerYesToAll ||
       id == qor::manager::kAnswerNoToAll)) {
    EndDialog(id);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL ConflictDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }
