// The manager's document (see db_doc.h).
#include "db_doc.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "busy_wait_dlg.h"
#include "db_tree_view.h"
#include "definition_choice.h"
#include "manager_app.h"
#include "manager_ids.h"
#include "manager_settings.h"
#include "open_failure.h"
#include "refusal_words.h"
#include "user_code.h"
#include "waiting_database.h"

IMPLEMENT_DYNCREATE(DbDoc, CDocument)

namespace {

// What the tries of an opening found besides their answer.
struct OpenFindings {
  bool newer = false;    // a try found the file made by a newer version of the program
  int whyReadOnly = 0;   // why a try for writing was refused: the library's result code (refusal_words.h), or 0
  int whyNotOpened = 0;  // why the last try that was refused was: the same
};

// One try of the opening: the library's qor7rs_new_b without a password, then with each password of the settings (a
// missing one is skipped: manager_settings.h), for reading and writing (mode 0), then the same for reading only
// (mode 1, *readOnly 1); the database opened must answer CheckState(0), which also checks the file. 0 with the
// object in *opened; kItemDbBusy (nothing kept) as soon as a try finds the file held by another program, whose
// tries would all find the same; kItemDbNotFound when no try opened it; else what CheckState answered
// (kItemDbDamaged: the file is damaged). The reasons the library gave for the tries it refused go to `found`.
int OpenDatabase(const char* path, const qor::manager::ManagerSettings& settings, ItemRecordset** opened,
                 int* readOnly, OpenFindings* found) {
  CManagerApp& app = ManagerApp();
  *opened = nullptr;
  *found = OpenFindings{};
  auto open = [&](const char* password, int mode) {
    ::SetLastError(ERROR_SUCCESS);
    *opened = app.qor7rs_new_b(path, password, mode, 256);
    *readOnly = mode;
    if (*opened != nullptr) return true;
    const DWORD why = ::GetLastError();
    if (why == ERROR_UNKNOWN_REVISION) found->newer = true;
    found->whyNotOpened = qor::manager::OpenRefusalCode(why);
    if (mode == 0 && found->whyReadOnly == 0) found->whyReadOnly = found->whyNotOpened;
    return why == ERROR_SHARING_VIOLATION;
  };
  bool answered = false;  // opened, or found busy
  for (int mode = 0; mode < 2 && !answered; ++mode) {
    answered = open(nullptr, mode);
    for (std::size_t i = 0; i < settings.passwords.size() && !answered; ++i) {
      if (settings.passwords[i]) answered = open(settings.passwords[i]->c_str(), mode);
    }
  }
  if (*opened == nullptr) return answered ? kItemDbBusy : kItemDbNotFound;
  const int state = (*opened)->CheckState(0);
  if (state == kItemDbOk) return kItemDbOk;
  app.qor7rs_delete(*opened);
  *opened = nullptr;
  return state;
}

}  // namespace

DbDoc::~DbDoc() {
  FreeDatabase();
  SysFreeString(m_rootCaption);
}

BOOL DbDoc::OnNewDocument() {
  CString path;
  if (!AfxGetApp()->DoPromptFileName(path, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
    return FALSE;
  return AfxGetApp()->OpenDocumentFile(path) != nullptr;
}

namespace {

// A message of the opening, owned by the main window (none yet at the start), under the manager's caption.
void TellOpen(const CString& text, UINT style) {
  CString caption;
  caption.LoadString(IDS_MANAGER_CAPTION);
  CWnd* main = AfxGetMainWnd();
  ::MessageBoxA(main != nullptr ? main->GetSafeHwnd() : nullptr, text, caption, style);
}

// The values of the settings file the manager cannot use, each told (the file's refusal as a whole goes to the
// standard error as it is read).
void TellUnusableSettings(const qor::manager::ManagerSettings& settings) {
  const std::string path = qor::manager::ManagerSettingsPath();
  CString caption;
  caption.LoadString(IDS_MANAGER_CAPTION);
  CString format;
  CString text;
  CWnd* main = AfxGetMainWnd();
  const HWND owner = main != nullptr ? main->GetSafeHwnd() : nullptr;
  if (settings.unusableCheck) {
    format.LoadString(IDS_CHECK_CONSTANT_UNUSABLE);
    text.Format(format, path.c_str(), settings.unusableCheck->c_str());
    ::MessageBoxA(owner, text, caption, MB_ICONEXCLAMATION);
  }
  for (const std::string& key : settings.passwordsTooLong) {
    format.LoadString(IDS_PASSWORD_TOO_LONG);
    text.Format(format, key.c_str(), path.c_str(), static_cast<int>(qor::manager::kMaxPassword));
    ::MessageBoxA(owner, text, caption, MB_ICONEXCLAMATION);
  }
}

}  // namespace

BOOL DbDoc::OnOpenDocument(LPCTSTR lpszPathName) {
  for (CView* view : GetViews()) {
    ::SendMessageA(view->GetSafeHwnd(), WM_COMMAND, ID_MANAGER_CLOSE_EDITS, 0);
    // A property frame still shown holds edits the user kept, or the database did not take: the database they
    // belong to stays open.
    if (auto* tree = dynamic_cast<DbTreeView*>(view); tree != nullptr && tree->FrameVisible()) return FALSE;
  }

  CManagerApp& app = ManagerApp();
  qor::manager::ManagerSettings settings =
      qor::manager::ReadManagerSettings(qor::manager::ManagerSettingsPath());
  TellUnusableSettings(settings);
  ItemRecordset* opened = nullptr;
  int readOnly = 0;
  OpenFindings found;
  const std::optional<int> result = qor::manager::RetryWhileBusy(
      IDS_WAIT_TO_OPEN, [&] { return OpenDatabase(lpszPathName, settings, &opened, &readOnly, &found); },
      lpszPathName);
  if (!result) {
    app.m_openFailure =
        std::string(lpszPathName) + ": another program is writing to it (the wait for it was cancelled)";
    return FALSE;
  }
  // Neither damaged nor of another kind: it waits for a program that may write it to take its change back (stopped,
  // for a file the user may write, by its folder or its file system: that reason is told), or this user may not
  // read it.
  const bool interrupted = found.whyNotOpened == kItemDbInterruptedChange ||
                           found.whyNotOpened == kItemDbFolderNotWritable ||
                           found.whyNotOpened == kItemDbReadOnlyFileSystem;
  const bool unreadable = *result == kItemDbNotFound && !interrupted && qor::manager::MayNotBeRead(lpszPathName);
  if (*result == kItemDbNotFound && (interrupted || unreadable)) {
    CString reason;
    if (unreadable) {
      reason.LoadString(IDS_REASON_NOT_READABLE);
    } else {
      reason = qor::manager::RefusalReason(found.whyNotOpened);
    }
    app.m_openFailure = std::string(lpszPathName) + ": " + reason.GetString();
    CString format;
    format.LoadString(IDS_CANNOT_OPEN);
    CString text;
    text.Format(format, lpszPathName, reason.GetString());
    TellOpen(text, MB_ICONHAND);
    return FALSE;
  }
  if (*result == kItemDbNotFound && found.newer) {
    app.m_openFailure = std::string(lpszPathName) +
                        ": the item database was made by a newer version of the program, which this one cannot read";
    ShowManagerMessage(IDS_MANAGER_CAPTION, IDS_NEWER_DATABASE, MB_ICONHAND);
    return FALSE;
  }
  if (*result == kItemDbNotFound) {
    app.m_openFailure = std::string(lpszPathName) + ": " + qor::manager::WhyNotOpened(lpszPathName);
    ShowManagerMessage(IDS_MANAGER_CAPTION, IDS_NOT_OPENED, MB_ICONHAND);
    return FALSE;
  }
  if (*result != kItemDbOk) {
    app.m_openFailure = std::string(lpszPathName) +
                        (*result == kItemDbDamaged
                             ? ": the item database is damaged (its check finds a part of the file it cannot read)"
                             : ": the item database opened but does not answer (it may be damaged)");
    ShowManagerMessage(IDS_MANAGER_CAPTION, IDS_UNUSABLE_STATE, MB_ICONEXCLAMATION);
    return FALSE;
  }
  opened->SetSelectionPhase(0);
  DeleteContents();
  m_pDatabase = new WaitingDatabase(opened, app.qor7rs_delete, lpszPathName);
  m_readOnly = readOnly;
  if (m_readOnly && found.whyReadOnly != 0) {
    // Why it cannot be written, told as it opens (its caption says read only, its commands that write are greyed).
    CString format;
    format.LoadString(IDS_OPENED_READ_ONLY);
    CString text;
    text.Format(format, lpszPathName, qor::manager::RefusalReason(found.whyReadOnly).GetString());
    TellOpen(text, MB_ICONINFORMATION);
  }
  ReadDatabaseValues();
  // A check constant the manager cannot read checks no code: the user is the default one (told above).
  const qor::manager::UserCode user = settings.unusableCheck ? qor::manager::UserCode{}
                                                             : qor::manager::ReadUserCode(settings.userCodeCheck);
  m_userNumber = user.userNumber;
  m_idSeries = user.idSeries;
  if (m_userNumber != 0) m_pDatabase->SetMode(0);
  SetCurrentItem(0);
  return TRUE;
}

void DbDoc::ReadDatabaseValues() {
  SysFreeString(m_rootCaption);
  m_rootCaption = nullptr;
  m_pDatabase->GetDatabaseDefaults(m_databaseCode.data(), &m_rootCaption, &m_defaultIcon);
}

BOOL DbDoc::OnSaveDocument(LPCTSTR) { return FALSE; }

void DbDoc::SetModifiedFlag(BOOL bModified) { m_bModified = bModified; }

void DbDoc::SetTitle(LPCTSTR lpszTitle) {
  CString title(lpszTitle != nullptr ? lpszTitle : "");
  if (m_readOnly) {
    CString mark;
    mark.LoadString(IDS_READ_ONLY_TITLE);
    title += mark;
  }
  CDocument::SetTitle(title);
}

void DbDoc::FreeDatabase() {
  if (m_pDatabase == nullptr) return;
  std::exchange(m_pDatabase, nullptr)->Release();
}

void DbDoc::DeleteContents() {
  FreeDatabase();
  CDocument::DeleteContents();
}

int DbDoc::SetCurrentItem(int recordId) {
  std::uint32_t flags = 0;
  if (recordId != 0) {
    int kind = 0;
    if (m_pDatabase == nullptr || m_pDatabase->GoToRecord(recordId) != 0 || m_pDatabase->GetKind(&kind) != 0) {
      m_currentRecord = 0;
      return 0;
    }
    m_currentKind = kind;
    if (kind >= 0) {
      int itemFlags = 0;
      if (m_pDatabase->GetFlags(&itemFlags) != 0) {
        m_currentRecord = 0;
        return 0;
      }
      flags = static_cast<std::uint32_t>(itemFlags);
    }
  }
  m_currentFlags = flags;
  m_previewState = 0;
  m_currentDefinition = m_currentKind >= 0 ? qor::manager::ChooseDefinition(m_currentDefinition, flags) : 0;
  m_currentRecord = recordId;
  return recordId;
}
