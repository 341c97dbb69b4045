#include "mfc/exceptions.h"

#include "error_message.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)

CException::CException(BOOL autoDelete) : m_bAutoDelete(autoDelete) {}

CException::~CException() = default;

void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) {
  if (helpContext != nullptr) *helpContext = 0;
  if (error != nullptr && maxError > 0) *error = '\0';
  return FALSE;
}

CMemoryException::CMemoryException(BOOL autoDelete) : CException(autoDelete) {}

BOOL CMemoryException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) {
  return qor::mfc::CopyErrorMessage("Out of memory.", error, maxError, helpContext);
}

CInvalidArgException::CInvalidArgException(BOOL autoDelete) : CException(autoDelete) {}

BOOL CInvalidArgException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) {
  return qor::mfc::CopyErrorMessage("An invalid argument was encountered.", error, maxError, helpContext);
}

void AfxThrowMemoryException() {
  // Reporting a lack of memory must not need memory: the exception is a static that Delete() leaves alone.
  static CMemoryException outOfMemory(FALSE);
  throw &outOfMemory;
}

void AfxThrowInvalidArgException() { throw new CInvalidArgException(); }
