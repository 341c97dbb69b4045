/*
 * Runs an import as one blocking library call from inside a modal dialog and reports on it as it
 * goes. The call sends its notices to a callback, which pumps the window messages, so that a click
 * on Cancel can set the stop flag in the middle of the call; the next stop query then answers 0.
 * The callback also feeds the message list, the bar and the copied count. Once the call returns,
 * its result decides which closing line or refusal the user gets, and a list left empty closes the
 * dialog.
 */
#include "import_progress_dlg.h"

#include "db_doc.h"
#include "manager_app.h"
#include "manager_ids.h"
#include "message_pump.h"
#include "mfc/data_exchange.h"
#include "refusal_words.h"
#include "waiting_database.h"

namespace {

constexpr UINT kTemplate = 184;
constexpr int kMessageList = 1102;
constexpr int kProgressBar = 1097;
constexpr UINT kImportCaption = 61260;
constexpr UINT kFailedText = 61235;
constexpr UINT kCloseText = 61273;
// The message strings of codes 27 to 30: each takes the text (%s) first and the record id (%d) second.
constexpr UINT kFirstMessageString = 61269;

}  // namespace

IMPLEMENT_DYNAMIC(ImportProgressDlg, TransferProgressDlg)

BEGIN_MESSAGE_MAP(ImportProgressDlg, TransferProgressDlg)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

ImportProgressDlg::ImportProgressDlg(CWnd* pParentWnd) : TransferProgressDlg(kTemplate, pParentWnd) {}

void ImportProgressDlg::DoDataExchange(CDataExchange* pDX) {
  TransferProgressDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kMessageList, m_messages);
  DDX_Control(pDX, kProgressBar, m_progress);
}

BOOL ImportProgressDlg::OnInitDialog() {
  TransferProgressDlg::OnInitDialog();
  m_running = 1;
  m_stop = 0;
  m_progress.SetRange(0, 100);
  CRect area;
  m_messages.GetClientRect(&area);
  m_messages.InsertColumn(0, "", LVCFMT_LEFT, area.Width());
  return TRUE;
}

void ImportProgressDlg::RunTransfer() {
  ItemRecordset* database = m_pDocument != nullptr ? m_pDocument->m_pDatabase : nullptr;
  int result = database != nullptr
                   ? database->ImportByMask(m_mask.c_str(), m_sourcePath.c_str(), &ImportProgressCallback, this)
                   : kItemDbInvalidArgument;
  // A wait the user gave up is told apart by StoppedWaiting: it passes both branches below without
  // a line or a refusal.
  const bool busy = result == kItemDbBusy || result == kItemDbOtherBusy;
  if (result == kItemDbStopped || (busy && !StoppedWaiting(result))) {
    // Stopped by the user, or by another program that took a file meanwhile (the open database, or the source:
    // named): what was copied before the stop stays, and the list says how far it got.
    CString format;
    CString line;
    if (result == kItemDbStopped) {
      format.LoadString(IDS_MASK_IMPORT_STOPPED);
      line.Format(format, m_copiedCount);
    } else {
      const std::string file = result == kItemDbOtherBusy ? m_sourcePath : WaitingDatabase::PathOf(database);
      format.LoadString(IDS_MASK_IMPORT_BUSY);
      line.Format(format, file.c_str(), m_copiedCount);
    }
    AddMessage(line);
  } else if (result != 0 && !StoppedWaiting(result)) {
    // A refusal of a file part way (a full disk): the items copied before it stay, and the list says how many.
    if (m_copiedCount > 0) {
      CString format;
      CString line;
      format.LoadString(IDS_MASK_IMPORT_STOPPED);
      line.Format(format, m_copiedCount);
      AddMessage(line);
    }
    qor::manager::ShowManagerRefusal(kImportCaption, kFailedText, result, MB_ICONHAND);
  }
  // From here on OK and Cancel end the dialog, where before OK was ignored and Cancel only asked
  // for a stop.
  m_running = 0;
  if (m_messages.GetItemCount() == 0) {
    EndDialog(IDOK);
    return;
  }
  m_progress.SetPos(100);
  CString close;
  close.LoadString(kCloseText);
  SetDlgItemText(IDCANCEL, close);
}

void ImportProgressDlg::AddMessage(const char* text) {
  m_messages.InsertItem(m_messages.GetItemCount(), text);
}

void ImportProgressDlg::OnOK() {
  if (!m_running) EndDialog(IDOK);
}

void ImportProgressDlg::OnCancel() {
  if (m_running) {
    m_stop = 1;
  } else {
    EndDialog(IDOK);
  }
}

void ImportProgressDlg::OnClose() { OnCancel(); }

int ImportProgressCallback(int code, LONG_PTR first, LONG_PTR second, void* context) {
  // Pumped before the code is looked at, so a Cancel clicked since the last notice already counts
  // if this one is a stop query.
  qor::manager::PumpWaitingMessages();
  auto* dialog = static_cast<ImportProgressDlg*>(context);
  ++dialog->m_notices;
  switch (code) {
    case 21: return dialog->m_stop == 0 ? 1 : 0;
    case 27:
    case 28:
    case 29:
    case 30: {
      CString format;
      // The strings follow the codes in order: code 29 loads 61269 + 2 = 61271.
      format.LoadString(kFirstMessageString + static_cast<UINT>(code - 27));
      // These notices carry the record id first and the text second, the reverse of the order the
      // strings take them in.
      const char* text = reinterpret_cast<const char*>(second);
      CString line;
      line.Format(format, text != nullptr ? text : "", static_cast<int>(first));
      dialog->AddMessage(line);
      return 1;
    }
    case 31:
      dialog->m_copiedCount = static_cast<int>(first);
      return 1;
    case 32: {
      const int now = dialog->m_progress.GetPos();
      // Ignoring the lowest bit of the difference saves redraws within an even-odd pair: 40 to 41
      // gives 1 and leaves the bar alone, 41 to 42 gives 3 and moves it.
      if (((now ^ static_cast<int>(second)) & ~1) != 0) dialog->m_progress.SetPos(static_cast<int>(second));
      return 0;
    }
    default: return 0;
  }
}
