/*
 * Runs a copy between two databases as one blocking call and answers its notices from the dialog.
 * Each notice is packed with the dialog's mode word and stop flag, put to the user if the decision
 * code asks for it, and the outcome is written back for the next notice. The buttons only set the
 * stop flag, which reaches the library through a later stop query.
 */
#include "merge_progress_dlg.h"

#include "conflict_dlg.h"
#include "manager_app.h"
#include "merge_decision.h"
#include "message_pump.h"

namespace {

constexpr UINT kTemplate = 168;
constexpr int kTextA = 1004;
constexpr int kTextB = 1005;
constexpr UINT kExportCaption = 61258;
constexpr UINT kImportCaption = 61260;

UINT QuestionString(int code) {
  switch (code) {
    case 17: return 61250;
    case 18: return 61251;
    case 19: return 61252;
    default: return 61253;
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(MergeProgressDlg, TransferProgressDlg)

BEGIN_MESSAGE_MAP(MergeProgressDlg, TransferProgressDlg)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

MergeProgressDlg::MergeProgressDlg(CWnd* pParentWnd) : TransferProgressDlg(kTemplate, pParentWnd) {}

BOOL MergeProgressDlg::OnInitDialog() {
  TransferProgressDlg::OnInitDialog();
  CString caption;
  // Read before the copy starts, because answers for all later change the word: an export begins
  // with 0 but holds 0x40 after a yes to all for code 18.
  caption.LoadString(m_modeWord != 0 ? kImportCaption : kExportCaption);
  SetWindowText(caption);
  m_stop = 0;
  return TRUE;
}

void MergeProgressDlg::RunTransfer() {
  m_result = m_pSource != nullptr ? m_pSource->MergeItems(m_pTarget, m_root, &MergeCallback, this)
                                  : kItemDbInvalidArgument;
  // A stop shows here only through the code MergeItems returns; the dialog does not look at m_stop
  // when it chooses how to end.
  EndDialog(m_result != 0 ? IDCANCEL : IDOK);
}

// The base handler is not called: it would end the dialog while MergeItems is still running with
// this object as its context.
void MergeProgressDlg::OnOK() { m_stop = 2; }

void MergeProgressDlg::OnCancel() { m_stop = 1; }

void MergeProgressDlg::OnClose() { m_stop = 1; }

int MergeProgressDlg::Ask(const ItemMergeNotice& notice) {
  CString format;
  format.LoadString(QuestionString(notice.code));
  CString question;
  question.Format(format, notice.textA != nullptr ? notice.textA : "", notice.textB != nullptr ? notice.textB : "");
  ConflictDlg dialog(this);
  dialog.m_question = static_cast<LPCTSTR>(question);
  return static_cast<int>(dialog.DoModal());
}

int MergeProgressDlg::OnMergeNotice(const ItemMergeNotice& notice) {
  ++m_notices;
  qor::manager::MergeEvent event;
  event.modeWord = m_modeWord;
  event.userItemsOnly = m_userItemsOnly != 0;
  event.code = notice.code;
  event.textB = notice.textB != nullptr ? notice.textB : "";
  event.stop = m_stop;
  const int question = qor::manager::MergeAsks(event) ? Ask(notice) : 0;
  const qor::manager::MergeOutcome outcome = qor::manager::DecideMerge(event, question);
  m_modeWord = outcome.modeWord;
  // Written back before the messages are pumped below. Done afterwards, it would overwrite a stop
  // the user clicked during the pump.
  m_stop = outcome.stop;
  if (notice.code == 23) ++m_itemsCopied;
  // The item the copy stops at: a stop query answered with a stop, or a question dismissed with Esc.
  const bool stopsHere = (notice.code == 21 && outcome.answer != 0) ||
                         ((notice.code == 17 || notice.code == 18) && outcome.stop != 0 && outcome.answer == 0);
  // Only the first stopping item is kept, so later notices cannot replace its name.
  if (stopsHere && m_stoppedAt.empty()) {
    m_stoppedAt = std::string(notice.textA != nullptr ? notice.textA : "") + " (" +
                  (notice.textB != nullptr ? notice.textB : "") + ")";
  }
  m_copied += outcome.counted;
  if (outcome.showTexts) {
    SetDlgItemText(kTextA, notice.textA != nullptr ? notice.textA : "");
    SetDlgItemText(kTextB, notice.textB != nullptr ? notice.textB : "");
  }
  if (outcome.pump) qor::manager::PumpWaitingMessages();
  return outcome.answer;
}

int MergeCallback(ItemMergeNotice* notice) {
  if (notice == nullptr || notice->context == nullptr) return 0;
  return static_cast<MergeProgressDlg*>(notice->context)->OnMergeNotice(*notice);
}
