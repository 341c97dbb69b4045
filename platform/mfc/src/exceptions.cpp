/*
 * Implements the exception base class, its simple kinds and the functions that throw them.
 * Exceptions travel as pointers, so a handler finishes with one by calling Delete(), which frees
 * only objects built to delete themselves. ReportError takes its text from GetErrorMessage, which
 * the kinds with a fixed sentence answer through CopyErrorMessage. A kind without a sentence of
 * its own falls back on the base, which answers FALSE.
 */
#include "mfc/exceptions.h"

#include "error_message.h"
#include "mfc/app.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)

CException::CException(BOOL autoDelete) : m_bAutoDelete(autoDelete) {}

CException::~CException() = default;

// The object may be gone on return, so the caller must not touch it afterwards. An exception that
// is a static or a local has to be built with autoDelete FALSE, or this would delete storage that
// never came from new.
void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) {
  if (helpContext != nullptr) *helpContext = 0;
  // The buffer becomes an empty string even though the result is FALSE, so a caller that ignores
  // the result does not read uninitialised text.
  if (error != nullptr && maxError > 0) *error = '\0';
  return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) {
  char text[512];
  // The exception's own text wins; nMessageID is only a fallback for when there is none, and 0
  // means that the caller has no fallback either.
  if (GetErrorMessage(text, sizeof text)) return AfxMessageBox(text, nType);
  if (nMessageID != 0) return AfxMessageBox(nMessageID, nType);
  return AfxMessageBox("No error message is available.", nType);
}

CMemoryException::CMemoryException(BOOL autoDelete) : CException(autoDelete) {}

BOOL CMemoryException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) {
  return qor::mfc::CopyErrorMessage("Out of memory.", error, maxError, helpContext);
}

CInvalidArgException::CInvalidArgException(BOOL autoDelete) : CException(autoDelete) {}

BOOL CInvalidArgException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) {
  return qor::mfc::CopyErrorMessage("An invalid argument was encountered.", error, maxError, helpContext);
}

CUserException::CUserException(BOOL autoDelete) : CException(autoDelete) {}

CNotSupportedException::CNotSupportedException(BOOL autoDelete) : CException(autoDelete) {}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) {
  return qor::mfc::CopyErrorMessage("An unsupported operation was attempted.", error, maxError, helpContext);
}

CResourceException::CResourceException(BOOL autoDelete) : CException(autoDelete) {}

BOOL CResourceException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) {
  return qor::mfc::CopyErrorMessage("A required resource was unavailable.", error, maxError, helpContext);
}

void AfxThrowMemoryException() {
  // Reporting a lack of memory must not need memory: the exception is a static that Delete() leaves alone.
  static CMemoryException outOfMemory(FALSE);
  throw &outOfMemory;
}

void AfxThrowInvalidArgException() { throw new CInvalidArgException(); }

void AfxThrowUserException() { throw new CUserException(); }

void AfxThrowNotSupportedException() { throw new CNotSupportedException(); }

void AfxThrowResourceException() { throw new CResourceException(); }
