// Why the storage refused an operation, as the library's result codes (host_api/item_recordset.h) and, for the
// opening exports, as the thread's last error. SQLite tells most reasons of a refused write itself (a full file
// system, a folder where the journal cannot be made, a journal it may not roll back, a file moved away); where it
// only says that the file could not be opened or written, the file and its folder are looked at to tell why.
#pragma once

#include <string>

#include "sqlite_db.h"
#include "win/types.h"

namespace qor::itemdb {

// Why the file at the host path (a file there, or one to be made there) cannot be written: kItemDbReadOnlyFileSystem
// (its file system is mounted read-only), kItemDbNoWriteAccess (the file has no write permission bit, or none for
// this user), kItemDbFolderNotWritable (its folder takes no new file: the journal of a change cannot be made beside
// it); kItemDbOk when none of these holds. A file no one may write counts as such whatever the process's privileges.
int WhyNotWritable(const std::string& hostPath);

// The result code of a failure of the storage. `readOnlyConnection`: the connection that failed was opened for
// reading only (a write it refuses is kItemDbReadOnly). A busy file is kItemDbBusy; the caller tells a transfer's
// other file apart.
int ResultOfFailure(const SqlError& e, bool readOnlyConnection);

// Whether the result code is one of the file system's refusals of a write (a full disk, a read-only file system, a
// file or folder that may not be written, an interrupted change, a file moved away): every write after meets it too.
bool RefusedByTheFileSystem(int result);

// The result code of a failed call of the file system (errno) on the file at the host path: a full file system, a
// read-only one, a file or folder that may not be written; kItemDbFailed for any other (a disk error).
int ResultOfFileError(int error, const std::string& hostPath);

// The thread's last error that tells a refusal of the file system apart (see qor7rs_new_b); ERROR_INVALID_DATA for a
// result code that is none of them.
DWORD LastErrorOf(int result);

// The words of a result code, for the library's own messages (the refused drop of a tree view).
const char* RefusalText(int result);

}  // namespace qor::itemdb
