// DbDoc: the manager's document, one open item database (an ItemRecordset of qorDBase) with the user's rights in
// it and the record all views and dialogs work on. It never saves: every change goes into the database record by
// record where it is made.
//
// Opening (OnOpenDocument): the views are told to let go of their edits (command 32784): a tree whose property
// frame keeps its edits (the user cancelled, or the database refused them) keeps its database, and the open fails
// without a further message. Then the database
// library's qor7rs_new_b is tried up to ten times: without a password, then with each password of the manager's
// settings (manager_settings.h; a missing one is skipped), in mode 0 (reading and writing), then the same in mode
// 1 (reading only, and the document is read-only). The new database must answer CheckState(0); it replaces the
// previous one only then, so on any failure the previous database, with its read-only flag, stays. A file another
// program is writing to is neither damaged nor read-only: the tries stop there, and the wait dialog
// (busy_wait_dlg.h) says the file is in use and tries again until it is free, or until the user cancels (the open
// then fails without a further message). Then the
// database's defaults, the user's code (user_code.h: user number and ID series; SetMode(0) for a user other than
// 0) and no current record. A database open for reading only says so in the title, and the open tells why it cannot
// be written (the library's reason: no write permission, a read-only file system, a folder where the journal of a
// change cannot be made). A file holding an interrupted change that only a program that may write it can take back
// is not opened, and that is told (not as a damaged file).
#pragma once

#include <array>
#include <cstdint>

#include "host_api/item_recordset.h"
#include "mfc/afxwin.h"
#include "win/ole.h"

class DbDoc : public CDocument {
  DECLARE_DYNCREATE(DbDoc)

 public:
  DbDoc() = default;
  // Frees the database (if still held) and the root caption.
  ~DbDoc() override;

  // Asks for an existing database (the framework's open prompt) and opens it in this document.
  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
  // Never saves.
  BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
  // Frees the database.
  void DeleteContents() override;
  void SetModifiedFlag(BOOL bModified = TRUE) override;
  // The file's name, followed by " (read only)" (string IDS_READ_ONLY_TITLE) while the database is open for
  // reading only, so that the main window's caption says so.
  void SetTitle(LPCTSTR lpszTitle) override;

  // Makes a record current (0: none): its kind, flags and the definition shown (definition_choice.h); the
  // preview state starts again. Answers the id, or 0 when the record cannot be made current (it is then 0).
  int SetCurrentItem(int recordId);

  int m_askBeforeStore = 1;
  // Owned: the library's object in a WaitingDatabase (waiting_database.h), which tells a file another program
  // holds as in use and waits for it on every call; freed with Release (which frees the library's object with its
  // qor7rs_delete).
  ItemRecordset* m_pDatabase = nullptr;
  int m_currentRecord = 0;
  int m_currentKind = 0;
  std::uint32_t m_currentFlags = 0;
  int m_currentDefinition = 0;
  int m_previewState = 0;
  int m_readOnly = 0;
  int m_userNumber = 1;
  int m_idSeries = 9999;
  int m_defaultIcon = -1;
  std::array<char, 4> m_databaseCode{};
  BSTR m_rootCaption = nullptr;  // owned

 private:
  // The database's defaults and the user's code, for a database just kept.
  void ReadDatabaseValues();
  void FreeDatabase();
};
