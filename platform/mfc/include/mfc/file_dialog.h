// CFileDialog: the file chooser (open or save) of the window layer (win/common_dialogs.h), answered by the UI
// driver's "file" / "files" steps.
//
// The filter is given as the framework writes it, "Name|patterns|Name|patterns||", and handed to the chooser as
// pairs of zero-terminated strings. m_ofn may be changed between construction and DoModal (a larger lpstrFile and
// nMaxFile for many names, say); its buffers are the object's own unless replaced. With OFN_ALLOWMULTISELECT the
// names chosen are walked with GetStartPosition / GetNextPathName (one full path each).
//
// Not done here: hook procedures, custom templates and the dialog's own window (the chooser shows none), the
// read-only check box (GetReadOnlyPref answers the flag as given).
#pragma once

#include <string>
#include <vector>

#include "mfc/dialog.h"
#include "mfc/position.h"
#include "mfc/string.h"
#include "win/common_dialogs.h"
#include "win/types.h"

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)

 public:
  explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr);
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;

  OPENFILENAME m_ofn{};

  // IDOK when a name was chosen, IDCANCEL when the chooser was cancelled or failed (CommDlgExtendedError tells).
  INT_PTR DoModal() override;

  // The chosen path (with several names: the folder).
  CString GetPathName() const;
  // The chosen name with its extension; its extension alone; the folder it is in.
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;
  BOOL GetReadOnlyPref() const;

  // The first of the names chosen (null when none).
  POSITION GetStartPosition() const;
  // The full path at pos; moves pos to the next name, or null after the last.
  CString GetNextPathName(POSITION& pos) const;

 private:
  BOOL m_bOpenFileDialog;
  std::string m_strDefExt;
  std::string m_strFilter;  // pairs of zero-terminated strings, then a zero
  std::vector<char> m_szFileName;
  std::vector<char> m_szFileTitle;

  // With several names: the folder is the first string and a name follows it.
  bool HoldsSeveralNames() const;
};
