// The recent-file list: the last files opened, most recent first, kept in the application's settings (section
// "Recent File List", entries "File1" ... "File<n>") and shown on the File menu in place of the item
// ID_FILE_MRU_FILE1 ("&1 <path>" and so on; the item keeps its own text, greyed, while the list is empty).
//
// Add moves a path already in the list (compared without regard to case) to the front and lets the oldest entry
// go when the list is full. The application writes the list back whenever it changes (CWinApp::AddToRecentFileList).
#pragma once

#include <vector>

#include "mfc/string.h"
#include "win/types.h"

class CCmdUI;

class CRecentFileList {
 public:
  CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize);

  int GetSize() const { return static_cast<int>(m_arrNames.size()); }
  // Entry n (0 the most recent); empty when unused.
  const CString& operator[](int nIndex) const { return m_arrNames[static_cast<size_t>(nIndex)]; }
  void Add(LPCTSTR lpszPathName);
  void Remove(int nIndex);

  // The menu items of the list (see above), from the update of ID_FILE_MRU_FILE1.
  void UpdateMenu(CCmdUI* pCmdUI);
  // Read from and written to the current application's settings. WriteList writes every entry it can and answers
  // whether all of them were written.
  void ReadList();
  [[nodiscard]] BOOL WriteList();

 private:
  UINT m_nStart;
  CString m_strSectionName;
  CString m_strEntryFormat;
  std::vector<CString> m_arrNames;  // the list's size, empty texts for unused entries
  CString m_strOriginal;            // the menu item's own text
};
