// The tree's transfers between the open database and another file (see db_tree_view.h): importing a database or
// its user items, exporting the selected branch or all user items, exporting the items of one product code and
// importing the items whose IDs match a mask. The copying runs in the progress dialogs, during which the main
// frame is in its modal state (frame_modal_state.h), so nothing changes the database the library is working on. The
// other file of a transfer is never the open database's own (refused before anything is written), and one another
// program holds is waited for.
#include <memory>
#include <string>

#include "busy_scope.h"
#include "busy_wait_dlg.h"
#include "db_doc.h"
#include "db_tree_view.h"
#include "export_product_dlg.h"
#include "export_progress_dlg.h"
#include "find_item_dlg.h"
#include "frame_modal_state.h"
#include "import_mask_dlg.h"
#include "import_progress_dlg.h"
#include "main_frame.h"
#include "manager_app.h"
#include "manager_ids.h"
#include "merge_progress_dlg.h"
#include "refusal_words.h"
#include "same_file.h"
#include "waiting_database.h"
#include "win/message_box.h"

namespace {

using qor::manager::StoppedWaiting;

constexpr DWORD_PTR kRecordMask = 0x7FFFFFFFu;
constexpr int kImportMode = 1;
constexpr int kExportMode = 0;
constexpr int kImportSourceLevel = 4;
constexpr int kExportTargetLevel = 0;

constexpr UINT kDatabaseFilter = 61230;
constexpr UINT kProductFilter = 61268;
constexpr UINT kExportTitle = 61258;
constexpr UINT kImportTitle = 61260;
constexpr UINT kManagerCaption = 61263;
constexpr UINT kCannotImport = 61261;
constexpr UINT kCannotExport = 61257;
constexpr UINT kFailedText = 61235;
constexpr UINT kUserItemsCopied = 129;

// The other database of a transfer, which waits for its file as the document's database does; it frees the
// library's object with qor7rs_delete whatever way the transfer ends.
using OtherDatabase = std::unique_ptr<WaitingDatabase>;

// Opens the other database with the transfer context of the mode (1 import, 0 export), waiting while another
// program holds the file (busy_wait_dlg.h); null when it fails, with the reason the library gave in `refusal` (a
// result code; kItemDbOk when it gave none the manager tells apart). `waited` is false when the user stopped waiting.
OtherDatabase OpenOtherDatabase(ItemRecordset& own, const std::string& path, int mode, bool* waited, int* refusal) {
  CManagerApp& app = ManagerApp();
  *waited = true;
  *refusal = kItemDbOk;
  if (app.qor7rs_new_c == nullptr) return nullptr;
  ItemRecordset* other = nullptr;
  auto open = [&] {
    ::SetLastError(ERROR_SUCCESS);
    other = app.qor7rs_new_c(path.c_str(), own.GetTransferContext(mode, 256));
    *refusal = other != nullptr ? kItemDbOk : qor::manager::OpenRefusalCode(::GetLastError());
    return *refusal == kItemDbBusy ? kItemDbBusy : kItemDbOk;
  };
  const std::optional<int> opened = qor::manager::RetryWhileBusy(IDS_WAIT_TO_OPEN, open, path);
  *waited = opened.has_value();
  if (other == nullptr) return nullptr;
  return std::make_unique<WaitingDatabase>(other, app.qor7rs_delete, path);
}

// A transfer's other file refused (it did not open, or it answered its check with a failure), told with the
// transfer's fixed text and, where the library gave one, its reason.
void TellOtherRefused(UINT captionId, UINT textId, int reason) {
  if (reason == kItemDbOk) {
    ShowManagerMessage(captionId, textId, MB_ICONHAND);
  } else {
    qor::manager::ShowManagerRefusal(captionId, textId, reason, MB_ICONHAND);
  }
}

// Whether the file chosen for a transfer is the open database's own (told, under the transfer's caption): a
// transfer never has the open database at both of its ends.
bool IsTheOpenDatabase(const DbDoc& doc, const std::string& path, UINT captionId, UINT textId) {
  if (!qor::manager::IsSameFile(path, static_cast<LPCTSTR>(doc.GetPathName()))) return false;
  ShowManagerMessage(captionId, textId, MB_ICONHAND);
  return true;
}

// The file prompt of a transfer (owner the main window, default extension ".MDB", no name given); false when
// cancelled.
bool PromptForFile(bool open, UINT filterId, UINT titleId, std::string& path, DWORD moreFlags = 0) {
  CString filter;
  CString title;
  filter.LoadString(filterId);
  title.LoadString(titleId);
  const DWORD flags =
      (open ? OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST : OFN_HIDEREADONLY | OFN_NOREADONLYRETURN) | moreFlags;
  CFileDialog prompt(open ? TRUE : FALSE, "MDB", nullptr, flags, filter, AfxGetMainWnd());
  prompt.m_ofn.lpstrTitle = title;
  if (prompt.DoModal() != IDOK) return false;
  path = static_cast<LPCTSTR>(prompt.GetPathName());
  return !path.empty();
}

INT_PTR RunInModalState(CWnd& view, CDialog& dialog) {
  qor::manager::FrameModalState modal(view);
  return dialog.DoModal();
}

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// A transfer's message, owned by the main window, under the transfer's caption.
void TellTransfer(const CString& text, UINT captionId, UINT icon) {
  CWnd* main = AfxGetMainWnd();
  ::MessageBoxA(main != nullptr ? main->GetSafeHwnd() : nullptr, text, Loaded(captionId), icon);
}

// A copy that did not end well, told with how far it got: stopped (by the user, or a question dismissed), the items
// copied before the stop stay in the target and the rest were not copied; failed (also while another program was
// writing to one of the two files, named), the library took back what it had begun and nothing was copied, and the
// reason the library gave is told. `source` and `target` name the two files.
void TellMergeOutcome(const MergeProgressDlg& copy, bool import, const std::string& source, const std::string& target) {
  // A user who stopped waiting for a file another program held before the copy began knows why nothing was copied.
  if (copy.m_result == kItemDbOk || copy.StoppedWaiting(copy.m_result)) return;
  CString text;
  if (copy.m_result == kItemDbStopped) {
    CString rest;
    if (copy.m_stoppedAt.empty()) {
      rest = Loaded(IDS_COPY_REST_AFTER);
    } else {
      rest.Format(Loaded(IDS_COPY_REST_FROM), copy.m_stoppedAt.c_str());
    }
    if (import) {
      text.Format(Loaded(IDS_IMPORT_STOPPED), copy.m_itemsCopied, rest.GetString());
    } else {
      text.Format(Loaded(IDS_EXPORT_STOPPED), copy.m_itemsCopied, target.c_str(), rest.GetString());
    }
  } else if (copy.m_result == kItemDbBusy || copy.m_result == kItemDbOtherBusy) {
    // Another program was writing to one of the files (the one named; the copy is called on the source): nothing
    // was copied.
    const std::string& busy = copy.m_result == kItemDbBusy ? source : target;
    text.Format(Loaded(import ? IDS_IMPORT_BUSY : IDS_EXPORT_BUSY), busy.c_str());
  } else if (import) {
    text.Format(Loaded(IDS_IMPORT_FAILED), qor::manager::RefusalReason(copy.m_result).GetString());
  } else {
    text.Format(Loaded(IDS_EXPORT_FAILED), target.c_str(), qor::manager::RefusalReason(copy.m_result).GetString());
  }
  TellTransfer(text, import ? kImportTitle : kExportTitle,
               copy.m_result == kItemDbStopped ? MB_ICONEXCLAMATION : MB_ICONHAND);
}

}  // namespace

void DbTreeView::OnImportDatabase() { ImportDatabase(0); }

void DbTreeView::OnImportUserItems() { ImportDatabase(1); }

void DbTreeView::OnExportBranch() { ExportBranch(0); }

void DbTreeView::OnExportUserItems() { ExportBranch(1); }

void DbTreeView::OnUpdateHasDocument(CCmdUI* pCmdUI) { pCmdUI->Enable(GetDocument() != nullptr); }

void DbTreeView::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void DbTreeView::ImportDatabase(int userItemsOnly) {
  BusyScope busy(m_busy);
  DbDoc* doc = GetDocument();
  if (doc == nullptr || doc->m_pDatabase == nullptr) return;
  if (m_pPropertyFrame != nullptr) {
    // Edits the user kept (Cancel) or the database refused stay in the frame, and nothing is imported.
    if (m_pPropertyFrame->SyncItem(doc, 0) == -1) return;
    m_pPropertyFrame->Window()->ShowWindow(SW_HIDE);
  }
  std::string path;
  if (!PromptForFile(true, kDatabaseFilter, kImportTitle, path)) return;
  if (IsTheOpenDatabase(*doc, path, kImportTitle, IDS_IMPORT_FROM_OPEN_DATABASE)) return;
  bool waited = true;
  int refusal = kItemDbOk;
  OtherDatabase other = OpenOtherDatabase(*doc->m_pDatabase, path, kImportMode, &waited, &refusal);
  if (!waited) return;
  int otherVersion = 0;
  int ownVersion = 0;
  int state = kItemDbNotFound;
  if (other != nullptr) {
    state = other->GetVersion(&otherVersion);
    if (!StoppedWaiting(state)) state = doc->m_pDatabase->GetVersion(&ownVersion);
    if (!StoppedWaiting(state)) state = other->CheckState(kImportSourceLevel);
    refusal = state;
  }
  if (StoppedWaiting(state)) return;  // the user knows why
  if (other == nullptr || static_cast<unsigned>(ownVersion) < static_cast<unsigned>(otherVersion) ||
      state != kItemDbOk) {
    TellOtherRefused(kManagerCaption, kCannotImport, refusal);
    return;
  }
  MergeProgressDlg dialog(this);
  dialog.m_pSource = other.get();
  dialog.m_pTarget = doc->m_pDatabase;
  dialog.m_root = 0;
  dialog.m_modeWord = kImportMode;
  dialog.m_userItemsOnly = userItemsOnly;
  RunInModalState(*this, dialog);
  other.reset();
  // The tree shows what the database holds now, also after a stop (the items copied before it stay).
  OnInitialUpdate();
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
    FindItemDlg* find = frame->GetFindWindow();
    if (find != nullptr && find->GetSafeHwnd() != nullptr) find->Reset();
  }
  TellMergeOutcome(dialog, true, path, WaitingDatabase::PathOf(doc->m_pDatabase));
}

void DbTreeView::ExportBranch(int userItemsOnly) {
  BusyScope busy(m_busy);
  DbDoc* doc = GetDocument();
  HTREEITEM selected = GetTreeCtrl().GetSelectedItem();
  if (doc == nullptr || doc->m_pDatabase == nullptr || selected == nullptr) return;
  const int branch = static_cast<int>(GetTreeCtrl().GetItemData(selected) & kRecordMask);
  std::string path;
  if (!PromptForFile(false, kDatabaseFilter, kExportTitle, path)) return;
  // Nothing is written into the open database's own file: the copy would go into the branch it copies.
  if (IsTheOpenDatabase(*doc, path, kExportTitle, IDS_EXPORT_INTO_OPEN_DATABASE)) return;
  bool waited = true;
  int refusal = kItemDbOk;
  OtherDatabase other = OpenOtherDatabase(*doc->m_pDatabase, path, kExportMode, &waited, &refusal);
  if (!waited) return;
  const int state = other != nullptr ? other->CheckState(kExportTargetLevel) : kItemDbNotFound;
  if (StoppedWaiting(state)) return;  // the user knows why
  if (state != kItemDbOk) {
    TellOtherRefused(kManagerCaption, kCannotExport, other != nullptr ? state : refusal);
    return;
  }
  MergeProgressDlg dialog(this);
  dialog.m_pSource = doc->m_pDatabase;
  dialog.m_pTarget = other.get();
  dialog.m_root = userItemsOnly ? 0 : branch;
  dialog.m_modeWord = kExportMode;
  dialog.m_userItemsOnly = userItemsOnly;
  RunInModalState(*this, dialog);
  other.reset();
  TellMergeOutcome(dialog, false, WaitingDatabase::PathOf(doc->m_pDatabase), path);
  if (userItemsOnly && dialog.m_result == kItemDbOk) {
    CString format;
    format.LoadString(kUserItemsCopied);
    CString text;
    text.Format(format, dialog.m_copied);
    AfxMessageBox(text, MB_ICONINFORMATION);
  }
}

void DbTreeView::ExportProduct() {
  BusyScope busy(m_busy);
  DbDoc* doc = GetDocument();
  if (doc == nullptr || doc->m_pDatabase == nullptr) return;
  ExportProductDlg choice(this);
  choice.m_pDocument = doc;
  if (choice.DoModal() != IDOK) return;
  // The product's file replaces the one chosen: the prompt asks before an existing file is replaced, and the open
  // database is never replaced (its edits would go on into a file no longer there).
  std::string path;
  if (!PromptForFile(false, kProductFilter, kExportTitle, path, OFN_OVERWRITEPROMPT)) return;
  if (IsTheOpenDatabase(*doc, path, kExportTitle, IDS_EXPORT_ONTO_OPEN_DATABASE)) return;
  ExportProgressDlg progress(this);
  progress.m_productCode = choice.m_productCode;
  progress.m_targetPath = path;
  progress.m_pDocument = doc;
  if (RunInModalState(*this, progress) == IDOK || progress.StoppedWaiting(progress.m_result)) return;
  if (progress.m_result == kItemDbBusy || progress.m_result == kItemDbOtherBusy) {
    // Another program took one of the files part way (the one named): nothing was exported.
    const std::string busy = progress.m_result == kItemDbBusy ? WaitingDatabase::PathOf(doc->m_pDatabase) : path;
    CString text;
    text.Format(Loaded(IDS_EXPORT_BUSY), busy.c_str());
    TellTransfer(text, kExportTitle, MB_ICONHAND);
    return;
  }
  if (progress.m_result == kItemDbConflict) {
    // A file of the name the export writes first stands in the way, left alone.
    CString text;
    text.Format(Loaded(IDS_EXPORT_PART_IN_THE_WAY), path.c_str());
    TellTransfer(text, kExportTitle, MB_ICONHAND);
    return;
  }
  qor::manager::ShowManagerRefusal(kExportTitle, kFailedText, progress.m_result, MB_ICONHAND);
}

void DbTreeView::ImportByMask() {
  // Busy for the whole import, so that no request of another window frees the database meanwhile.
  BusyScope busy(m_busy);
  DbDoc* doc = GetDocument();
  if (doc == nullptr || doc->m_pDatabase == nullptr) return;
  ImportMaskDlg mask(this);
  if (mask.DoModal() != IDOK) return;
  std::string path;
  if (!PromptForFile(true, kProductFilter, kImportTitle, path)) return;
  if (IsTheOpenDatabase(*doc, path, kImportTitle, IDS_IMPORT_FROM_OPEN_DATABASE)) return;
  ImportProgressDlg progress(this);
  progress.m_mask = mask.m_mask;
  progress.m_sourcePath = path;
  progress.m_pDocument = doc;
  RunInModalState(*this, progress);
}
