/*
 * Turns Windows error codes into file exceptions and file exceptions into readable sentences. A
 * failing file operation hands its code to ThrowOsError, which maps it to a cause and throws
 * through AfxThrowFileException. The exception keeps both the cause and the raw code, because
 * several codes share one cause. GetErrorMessage later picks a sentence by the cause alone and
 * puts the file's name into it.
 */
#include "error_message.h"
#include "mfc/exceptions.h"

namespace {

// Windows error codes with a cause of their own that the shared types do not name.
constexpr LONG kErrorCurrentDirectory = 16;
constexpr LONG kErrorSeek = 25;
constexpr LONG kErrorHandleDiskFull = 39;
constexpr LONG kErrorCannotMake = 82;
constexpr LONG kErrorNegativeSeek = 131;
constexpr LONG kErrorSeekOnDevice = 132;
constexpr LONG kErrorFilenameTooLong = 206;

// The message of each cause; "%1" is the file's name.
const char* MessageOf(int cause) {
  switch (cause) {
    case CFileException::none:
      return "No error occurred while accessing %1.";
    case CFileException::fileNotFound:
      return "%1 was not found.";
    case CFileException::badPath:
      return "%1 contains an invalid path.";
    case CFileException::tooManyOpenFiles:
      return "%1 could not be opened because too many files are open.";
    case CFileException::accessDenied:
      return "Access to %1 was denied.";
    case CFileException::invalidFile:
      return "An invalid file handle was used with %1.";
    case CFileException::removeCurrentDir:
      return "%1 could not be removed because it is the current folder.";
    case CFileException::directoryFull:
      return "%1 could not be created because the folder is full.";
    case CFileException::badSeek:
      return "Seeking in %1 failed.";
    case CFileException::hardIO:
      return "A hardware error occurred while accessing %1.";
    case CFileException::sharingViolation:
      return "A sharing violation occurred while accessing %1.";
    case CFileException::lockViolation:
      return "A locking violation occurred while accessing %1.";
    case CFileException::diskFull:
      return "The disk is full while accessing %1.";
    case CFileException::endOfFile:
      return "An attempt was made to read past the end of %1.";
    // Covers genericException and also any number outside the list, since the cause is a plain
    // int; the result is therefore never null.
    default:
      return "An unexpected error occurred while accessing %1.";
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CFileException, CException)

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

// Many codes fold into few causes, so the mapping cannot be reversed; code that needs the exact
// reason must read m_lOsError.
int CFileException::OsErrorToException(LONG osError) {
  switch (osError) {
    case static_cast<LONG>(NO_ERROR):
      return none;
    case static_cast<LONG>(ERROR_FILE_NOT_FOUND):
      return fileNotFound;
    case static_cast<LONG>(ERROR_PATH_NOT_FOUND):
    case static_cast<LONG>(ERROR_INVALID_NAME):
    case static_cast<LONG>(ERROR_BAD_PATHNAME):
    case kErrorFilenameTooLong:
      return badPath;
    case static_cast<LONG>(ERROR_TOO_MANY_OPEN_FILES):
      return tooManyOpenFiles;
    case static_cast<LONG>(ERROR_ACCESS_DENIED):
    // A file that is already there counts as denied access, so a create that fails for this reason
    // is reported as "Access to ... was denied."
    case static_cast<LONG>(ERROR_FILE_EXISTS):
    case static_cast<LONG>(ERROR_ALREADY_EXISTS):
      return accessDenied;
    case static_cast<LONG>(ERROR_INVALID_HANDLE):
      return invalidFile;
    case kErrorCurrentDirectory:
      return removeCurrentDir;
    case kErrorCannotMake:
      return directoryFull;
    case kErrorSeek:
    case kErrorNegativeSeek:
    case kErrorSeekOnDevice:
      return badSeek;
    case static_cast<LONG>(ERROR_READ_FAULT):
    case static_cast<LONG>(ERROR_WRITE_FAULT):
      return hardIO;
    case static_cast<LONG>(ERROR_SHARING_VIOLATION):
      return sharingViolation;
    case static_cast<LONG>(ERROR_LOCK_VIOLATION):
      return lockViolation;
    case static_cast<LONG>(ERROR_DISK_FULL):
    case kErrorHandleDiskFull:
      return diskFull;
    case static_cast<LONG>(ERROR_HANDLE_EOF):
      return endOfFile;
    default:
      return genericException;
  }
}

// Code 0 means success and returns normally, so a result can be passed here without testing it
// first. Any other code throws, even one that the mapping does not know.
void CFileException::ThrowOsError(LONG osError, LPCTSTR fileName) {
  if (osError != 0) AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) {
  CString text(MessageOf(m_cause));
  if (m_strFileName.IsEmpty()) {
    // The capital depends on whether the sentence opens with the placeholder: fileNotFound gives
    // "An unnamed file was not found.", accessDenied gives "Access to an unnamed file was denied."
    // Find is an argument, so it runs before Replace changes the text.
    text.Replace("%1", text.Find("%1") == 0 ? "An unnamed file" : "an unnamed file");
  } else {
    text.Replace("%1", m_strFileName);
  }
  return qor::mfc::CopyErrorMessage(text, error, maxError, helpContext);
}

// The exception comes from the heap, and the handler that catches the pointer must call Delete()
// on it.
void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName) {
  throw new CFileException(cause, osError, fileName);
}
