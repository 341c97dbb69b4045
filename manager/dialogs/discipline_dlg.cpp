#include "discipline_dlg.h"

#include "manager_app.h"
#include "manager_ids.h"
#include "refusal_words.h"
#include "waiting_database.h"

namespace {

constexpr UINT kTemplate = 191;
constexpr UINT kFirstButton = 1107;
constexpr UINT kLastButton = 1110;

struct Discipline {
  int letter;
  int firstIcon;
};
// By button, from 1107.
constexpr Discipline kDisciplines[] = {{'Z', 5000}, {'T', 6000}, {'E', 8000}, {'V', 7000}};

}  // namespace

IMPLEMENT_DYNAMIC(DisciplineDlg, CDialog)

BEGIN_MESSAGE_MAP(DisciplineDlg, CDialog)
  ON_COMMAND_RANGE(kFirstButton, kLastButton, &DisciplineDlg::OnLetter)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

DisciplineDlg::DisciplineDlg(CWnd* pParentWnd) : CDialog(MAKEINTRESOURCEA(kTemplate), pParentWnd) {}

void DisciplineDlg::OnLetter(UINT id) {
  const Discipline& d = kDisciplines[id - kFirstButton];
  if (m_pDatabase != nullptr) {
    // A refused discipline is told and the dialog stays; so it does, silently, for a user who stopped waiting for a
    // file another program holds.
    if (const int result = m_pDatabase->SetDiscipline(d.letter, d.firstIcon); result != kItemDbOk) {
      if (!qor::manager::StoppedWaiting(result)) {
        qor::manager::ShowManagerRefusal(IDS_MANAGER_CAPTION, IDS_STORE_FAILED, result, MB_ICONHAND);
      }
      return;
    }
  }
  EndDialog(IDOK);
}

BOOL DisciplineDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }
