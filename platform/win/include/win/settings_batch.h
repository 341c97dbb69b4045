// Settings writes gathered into one replacement of each file they change.
//
// Every private-profile write and every registry change reads its file, changes it and replaces it with a copy
// flushed to the disk: a dialog that saves a dozen values as it closes waits for a dozen flushes. While a
// SettingsWriteBatch lives, the writes its thread makes are gathered instead, and Commit (or the end of the object)
// replaces each file they change once, under the file's lock, with every gathered change applied in order to the
// file as it is then (so a change another process made meanwhile is kept, as it would be between separate writes).
//
// What the gathered writes are: WritePrivateProfileStringA, WritePrivateProfileSectionA, WriteProfileStringA and
// qor::win::WritePrivateProfileStrings; RegCreateKeyExA (and RegCreateKeyA) where it makes a key, RegSetValueExA,
// RegDeleteValueA, RegDeleteKeyA, RegDeleteTreeA and SHDeleteKeyA. Each is checked when it is made, on the file as
// it is with the changes gathered before it, and answers as it would without the batch: a refused text, a missing
// folder of an INI file, a read-only or unreadable file, a missing key or value fail at once and are not gathered;
// a change that leaves its file as it was is not gathered either.
//
// What the thread sees meanwhile: every read on the batch's thread (the profile reads, RegQueryValueExA,
// RegOpenKeyExA, the enumerations) sees the gathered changes, as if they were written. Other threads and processes
// see the files as they were until the commit.
//
// An INI file is read once in a batch: at the batch's first read or write of it, the profile functions read and
// parse it and the batch holds it; every later read and write on the thread works on what the batch holds, and the
// commit writes it once. So a dialog that reads and writes dozens of values of one settings file reads it once and
// writes it once, whatever its size. The thread sees a change another process makes meanwhile only after the
// commit, which keeps it: a file changed since the batch read it gets the gathered edits applied to it as it is
// then. (A registry file is read again at each call, as without a batch.)
//
// What a failure does: a file whose replacement fails at the commit (a full disk, a write error, a file made
// read-only meanwhile, a registry file that no longer parses) is left exactly as it was and its changes are dropped,
// as a failed write's are; the other files are written, and Commit answers the error of the first file that failed.
// A private-profile write of a value refused at once while the batch gathered (its file cannot be made or read, a
// text it cannot hold) makes Commit answer that error too, so that a caller that checks Commit learns of every
// value that was not kept. A registry change that no longer applies to the
// file as it is at the commit (its key was deleted by another process meanwhile) is left out, and Commit answers
// its error after the others are written. The write calls themselves answered success: a caller that must know
// whether its value reached the disk writes it outside a batch, or looks at Commit's answer.
//
// Batches nest: one made while another lives on the thread joins the outer one, and its Commit gathers on (the
// outer one writes). A batch is used on the thread that made it.
//
// Not done: a batch that spans threads; the registry's key creation answers REG_CREATED_NEW_KEY from what the
// thread sees, so a key another process makes between the check and the commit is reported as made here.
#pragma once

#include <memory>

#include "win/types.h"

namespace qor::win {

namespace settings_batch {
class Files;
}

class SettingsWriteBatch {
 public:
  SettingsWriteBatch();
  // Commits what is gathered and not yet committed (the answer is lost: call Commit to have it).
  ~SettingsWriteBatch();
  SettingsWriteBatch(const SettingsWriteBatch&) = delete;
  SettingsWriteBatch& operator=(const SettingsWriteBatch&) = delete;

  // Writes every file the gathered changes change, once each, in the order the files were first written; the
  // batch goes on gathering afterwards (an empty one). ERROR_SUCCESS, or the error of the first failure (see above).
  // A nested batch's Commit writes nothing and answers ERROR_SUCCESS.
  DWORD Commit();

 private:
  std::unique_ptr<settings_batch::Files> files_;  // null for a batch that joined an outer one
};

}  // namespace qor::win
