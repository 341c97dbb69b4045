// The framework's exceptions.
//
// As in the framework, exceptions are thrown as pointers to heap objects and the catcher owns them:
//   try { ... } catch (CException* e) { ...; e->Delete(); }
// Delete() frees an exception made with auto-delete (the default) and leaves a static one alone (the memory
// exception is a static, so that running out of memory does not need memory to report it).
//
// ReportError shows the exception's description in a message box (AfxMessageBox, mfc/app.h).
//
// Not done here: archive and OLE exceptions, help contexts (always 0).
#pragma once

#include "mfc/object.h"
#include "mfc/string.h"
#include "win/message_box.h"
#include "win/types.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)

 public:
  explicit CException(BOOL autoDelete = TRUE);
  ~CException() override;

  // Frees the exception if it was made to be deleted; call it once, when done with the exception.
  void Delete();
  // Copies a description of the error into `error` (at most `maxError` bytes with the terminator) and sets
  // *helpContext to 0; FALSE when the exception has no description or there is no room.
  virtual BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr);
  // Shows the description (or, when there is none, the string resource nMessageID; without one a general text) in
  // a message box of type nType; answers the button chosen.
  virtual int ReportError(UINT nType = MB_OK | MB_ICONEXCLAMATION, UINT nMessageID = 0);

 protected:
  BOOL m_bAutoDelete;
};

class CMemoryException : public CException {
  DECLARE_DYNAMIC(CMemoryException)

 public:
  explicit CMemoryException(BOOL autoDelete = TRUE);
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) override;
};

// An index or argument outside what a function accepts (CString and the collections throw it).
class CInvalidArgException : public CException {
  DECLARE_DYNAMIC(CInvalidArgException)

 public:
  explicit CInvalidArgException(BOOL autoDelete = TRUE);
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) override;
};

// A failure the user has already been told about (a data-exchange check that failed): catch it and stop quietly.
class CUserException : public CException {
  DECLARE_DYNAMIC(CUserException)

 public:
  explicit CUserException(BOOL autoDelete = TRUE);
};

// An operation the object cannot do (a dialog control bound to an item the template does not have, ...).
class CNotSupportedException : public CException {
  DECLARE_DYNAMIC(CNotSupportedException)

 public:
  explicit CNotSupportedException(BOOL autoDelete = TRUE);
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) override;
};

// A resource (a drawing object, a window) that could not be made.
class CResourceException : public CException {
  DECLARE_DYNAMIC(CResourceException)

 public:
  explicit CResourceException(BOOL autoDelete = TRUE);
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) override;
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)

 public:
  // Causes; the numbers are the framework's.
  enum {
    none = 0,
    genericException = 1,
    generic = genericException,  // the older name of the same cause
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };

  explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);

  // The cause for a Windows error code (GetLastError); genericException for codes with no closer cause.
  static int OsErrorToException(LONG osError);
  // Throws a CFileException for a nonzero Windows error code; does nothing for 0.
  static void ThrowOsError(LONG osError, LPCTSTR fileName = nullptr);

  // A sentence naming the file (or "an unnamed file").
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) override;

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);
