// The command line's arguments (see mfc/command_line_info.h).
#include "mfc/command_line_info.h"

void CCommandLineInfo::ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL) {
  // An empty argument ("") names no file: it neither opens one nor keeps a later argument from being the file.
  if (bFlag || pszParam == nullptr || *pszParam == '\0' || !m_strFileName.IsEmpty()) return;
  m_strFileName = pszParam;
  m_nShellCommand = FileOpen;
}
