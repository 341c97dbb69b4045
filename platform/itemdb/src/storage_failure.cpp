// Why the storage refused an operation (see storage_failure.h).
#include "storage_failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "host_api/item_recordset.h"

namespace qor::itemdb {
namespace {

// The folder of a host path ("." for a bare name).
std::string FolderOf(const std::string& hostPath) {
  // The slash at index 0 is a case of its own because substr(0, 0) would give an empty path:
  // "/a.db" gives "/", "data/a.db" gives "data".
  const std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// Whether this process may write (or, for a folder, make files in) the path, by its effective ids; the errno of the
// refusal, 0 when it may.
int AccessError(const std::string& path, int mode) {
  return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

// Whether the file system that holds the path has no room left for this process (no block, or no file entry).
bool FileSystemFull(const std::string& path) {
  struct statvfs fs {};
  // A file system that cannot be asked counts as not full, so the caller falls back to its general
  // code instead of claiming a full disk.
  if (::statvfs(path.c_str(), &fs) != 0) return false;
  // Blocks may be held back for root. With 500 free blocks, all of them reserved, f_bfree is 500
  // and f_bavail is 0: full for an ordinary user, not yet for root.
  const bool root = ::geteuid() == 0;
  const auto blocks = root ? fs.f_bfree : fs.f_bavail;
  const auto entries = root ? fs.f_ffree : fs.f_favail;
  // A total of 0 file entries means the file system keeps no fixed table of them, so a free count
  // of 0 then says nothing.
  return blocks == 0 || (fs.f_files != 0 && entries == 0);
}

// WhyNotWritable, else a full file system; kItemDbOk when neither holds.
int DiagnoseWrite(const std::string& hostPath) {
  // Refusals by permission or mount come first: a full file system that is also mounted read-only
  // is told as read-only.
  const int why = WhyNotWritable(hostPath);
  if (why != kItemDbOk) return why;
  struct stat info {};
  // statvfs needs a path that exists, so a file still to be made is judged by its folder.
  return FileSystemFull(::stat(hostPath.c_str(), &info) == 0 ? hostPath : FolderOf(hostPath)) ? kItemDbDiskFull
                                                                                               : kItemDbOk;
}

}  // namespace

int WhyNotWritable(const std::string& hostPath) {
  const std::string folder = FolderOf(hostPath);
  struct stat info {};
  // Any failure of stat counts as no file. If the folder is missing too, the checks of the file
  // are skipped and the folder's access check below fails, giving kItemDbFolderNotWritable.
  const bool exists = ::stat(hostPath.c_str(), &info) == 0;
  struct statvfs fs {};
  if (::statvfs(exists ? hostPath.c_str() : folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0) {
    return kItemDbReadOnlyFileSystem;
  }
  if (exists) {
    // The bits are tested apart from AccessError because root passes an access check even on a
    // file of mode 0444, where 0444 & 0222 is 0.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return kItemDbNoWriteAccess;
    // This catches a file with some write bit that does not serve this user, such as mode 0644
    // under another owner.
    if (const int error = AccessError(hostPath, W_OK); error != 0) {
      return error == EROFS ? kItemDbReadOnlyFileSystem : kItemDbNoWriteAccess;
    }
  }
  // Making a file in a folder takes both write and search permission on it. This runs for an
  // existing file too, since its journal is made there.
  if (const int error = AccessError(folder, W_OK | X_OK); error != 0) {
    return error == EROFS ? kItemDbReadOnlyFileSystem : kItemDbFolderNotWritable;
  }
  return kItemDbOk;
}

int ResultOfFailure(const SqlError& e, bool readOnlyConnection) {
  // The extended codes are looked at first, because the primary code SQLITE_READONLY alone would
  // not tell these three refusals apart.
  switch (e.extendedCode()) {
    case SQLITE_READONLY_ROLLBACK: return kItemDbInterruptedChange;
    case SQLITE_READONLY_DBMOVED: return kItemDbFileMoved;
    case SQLITE_READONLY_DIRECTORY: return kItemDbFolderNotWritable;
    // A read that fails is no refusal of a write, whatever the file's permissions.
    case SQLITE_IOERR_READ:
    case SQLITE_IOERR_SHORT_READ: return kItemDbFailed;
    default: break;
  }
  switch (e.code()) {
    case SQLITE_CONSTRAINT: return kItemDbConflict;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return kItemDbBusy;
    case SQLITE_FULL: return kItemDbDiskFull;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return kItemDbDamaged;
    case SQLITE_READONLY: {
      // A connection opened for reading explains the refusal by itself, so the file is not
      // examined.
      if (readOnlyConnection) return kItemDbReadOnly;
      const int why = DiagnoseWrite(e.path());
      return why != kItemDbOk ? why : kItemDbReadOnly;
    }
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR: {
      // Without a path there is nothing to examine: FolderOf would turn the empty string into "."
      // and the working folder would be judged instead.
      if (readOnlyConnection || e.path().empty()) return kItemDbFailed;
      const int why = DiagnoseWrite(e.path());
      return why != kItemDbOk ? why : kItemDbFailed;
    }
    default: return kItemDbFailed;
  }
}

// ImportByMask ends its run on a true answer; on false, busy results having been handled before,
// it reports the one item and goes on.
bool RefusedByTheFileSystem(int result) {
  switch (result) {
    case kItemDbDiskFull:
    case kItemDbNoWriteAccess:
    case kItemDbReadOnlyFileSystem:
    case kItemDbFolderNotWritable:
    case kItemDbInterruptedChange:
    case kItemDbFileMoved: return true;
    default: return false;
  }
}

int ResultOfFileError(int error, const std::string& hostPath) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return kItemDbDiskFull;
    case EROFS: return kItemDbReadOnlyFileSystem;
    case EACCES:
    case EPERM: {
      const int why = WhyNotWritable(hostPath);
      // The system has already refused, so finding no reason still gives a refusal. A rename in a
      // sticky folder can fail with EPERM though file and folder both pass the checks.
      return why != kItemDbOk ? why : kItemDbNoWriteAccess;
    }
    default: return kItemDbFailed;
  }
}

DWORD LastErrorOf(int result) {
  // ImportByMask reads the last error after a failed Open and treats ERROR_SHARING_VIOLATION and
  // kItemDbErrorInterruptedChange each in its own way, so these two must stay distinct from the
  // other values.
  switch (result) {
    case kItemDbBusy:
    case kItemDbOtherBusy:
    case kItemDbOtherInUse: return ERROR_SHARING_VIOLATION;
    case kItemDbDiskFull: return ERROR_DISK_FULL;
    case kItemDbNoWriteAccess: return ERROR_ACCESS_DENIED;
    case kItemDbReadOnlyFileSystem: return ERROR_WRITE_PROTECT;
    case kItemDbFolderNotWritable: return ERROR_CANNOT_MAKE;
    case kItemDbInterruptedChange: return kItemDbErrorInterruptedChange;
    default: return ERROR_INVALID_DATA;
  }
}

const char* RefusalText(int result) {
  // Each text is a string literal, so the pointer stays valid for the whole run and the caller
  // must not free it.
  switch (result) {
    case kItemDbReadOnly: return "The item database is open for reading only.";
    case kItemDbNotFound: return "The record is no longer in the item database.";
    case kItemDbBusy: return "The item database is in use by another program, which is writing to it.";
    case kItemDbReadBusy:
    case kItemDbOtherReadBusy:
      return "The item database is in use by another program, which is reading it: a change is stored only once that "
             "reading is done.";
    case kItemDbDiskFull: return "The disk that holds the item database is full: the change was not stored.";
    case kItemDbNoWriteAccess: return "The item database file may not be written (it has no write permission).";
    case kItemDbReadOnlyFileSystem: return "The item database lies on a file system mounted read-only.";
    case kItemDbFolderNotWritable:
      return "The folder of the item database takes no new file, so the journal that keeps a change safe cannot be "
             "made there: the change was not stored.";
    case kItemDbInterruptedChange:
      return "The item database holds an interrupted change, which only a program that may write the file can "
             "finish.";
    case kItemDbFileMoved: return "The item database file was moved or replaced by another program.";
    case kItemDbDamaged: return "A part of the item database file is damaged.";
    default: return "The item database could not store the change (a disk error).";
  }
}

}  // namespace qor::itemdb
