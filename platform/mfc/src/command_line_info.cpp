// The command line's arguments (see mfc/command_line_info.h).
#include "mfc/command_line_info.h"

void CCommandLineInfo::ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL) {
  if (bFlag || !m_strFileName.IsEmpty()) return;
  m_strFileName = pszParam;
  m_nShellCommand = FileOpen;
}
