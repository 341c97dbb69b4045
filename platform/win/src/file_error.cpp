/*
 * Translates errno values into Win32 last-error codes. FileErrorOf does the mapping and looks at
 * the disk only for ENOENT, while FailWithErrno applies it to the current errno and stores the
 * result.
 */
#include "file_error.h"

#include <sys/stat.h>

#include <cerrno>

#include "win/path.h"

namespace qor::win::kernel {

DWORD FileErrorOf(int err, const std::string& hostPath) {
  switch (err) {
    case ENOENT: {
      std::string folder(FolderOf(hostPath));
      if (folder.empty()) return ERROR_FILE_NOT_FOUND;  // the current folder or the root
      struct stat st;
      // For "a/b.txt", a missing file in an existing "a" is ERROR_FILE_NOT_FOUND, and a missing
      // "a" is ERROR_PATH_NOT_FOUND. This stat may change errno, so a caller that still needs the
      // old value has to save it.
      return (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EIO:
      return ERROR_WRITE_FAULT;
    default:  // EACCES, EPERM, EROFS, EISDIR, EBUSY and the rest
      return ERROR_ACCESS_DENIED;
  }
}

// Must directly follow the failed call, as another library call in between could change errno.
BOOL FailWithErrno(const std::string& hostPath) {
  ::SetLastError(FileErrorOf(errno, hostPath));
  return FALSE;
}

}  // namespace qor::win::kernel
