// The program's command line as the framework reads it (CWinApp::ParseCommandLine) and what it asks the program
// to do (CWinApp::ProcessShellCommand).
//
// Each argument is handed to ParseParam: a flag is an argument starting with '-', or with '/' and holding no
// further separator ("/r"; a path of this host starts with '/' too); the flag's text is given without its
// first character. The first argument that is neither a flag nor empty is the file to open: the shell command
// becomes FileOpen with it; without one it stays FileNew. An empty argument ("") names no file.
//
// Not done here: the flags of printing, DDE, OLE automation and registration (they are read and ignored).
#pragma once

#include "mfc/object.h"
#include "mfc/string.h"
#include "win/types.h"

class CCommandLineInfo : public CObject {
 public:
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

  CCommandLineInfo() = default;

  // One argument: bFlag when it is a flag (its text given without the leading '-' or '/'), bLast for the last.
  virtual void ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast);

  int m_nShellCommand = FileNew;
  CString m_strFileName;
};
