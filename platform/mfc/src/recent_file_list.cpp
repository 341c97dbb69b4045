// The recent-file list (see mfc/recent_file_list.h).
#include "mfc/recent_file_list.h"

#include <algorithm>

#include "mfc/app.h"
#include "mfc/cmd_ui.h"
#include "mfc/menu.h"

// The list has a fixed number of slots, and an empty name marks an unused one. A negative size
// gives no slots.
CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize)
    : m_nStart(nStart),
      m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat),
      m_arrNames(static_cast<size_t>(std::max(nSize, 0))) {}

void CRecentFileList::Add(LPCTSTR lpszPathName) {
  if (m_arrNames.empty() || lpszPathName == nullptr || *lpszPathName == '\0') return;
  auto found = std::find_if(m_arrNames.begin(), m_arrNames.end(),
                            [&](const CString& name) { return name.CompareNoCase(lpszPathName) == 0; });
  // The entry found (else the oldest) leaves; the others move down one place.
  if (found == m_arrNames.end()) found = m_arrNames.end() - 1;
  // With a, b, c, d, adding c gives c, a, b, d. Adding e rotates d to the front, and the next line
  // overwrites it: e, a, b, c.
  std::rotate(m_arrNames.begin(), found, found + 1);
  m_arrNames.front() = lpszPathName;
}

void CRecentFileList::Remove(int nIndex) {
  if (nIndex < 0 || nIndex >= GetSize()) return;
  m_arrNames.erase(m_arrNames.begin() + nIndex);
  // An empty slot at the end keeps the number of slots constant.
  m_arrNames.emplace_back();
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
  // The placeholder's text is saved before its item is first deleted, so that it can be shown
  // again, disabled, when the list is empty.
  if (m_strOriginal.IsEmpty() && pCmdUI->m_pMenu != nullptr)
    pCmdUI->m_pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
  if (m_arrNames.empty() || m_arrNames.front().IsEmpty()) {
    if (!m_strOriginal.IsEmpty()) pCmdUI->SetText(m_strOriginal);
    pCmdUI->Enable(FALSE);
    return;
  }
  CMenu* menu = pCmdUI->m_pMenu;
  if (menu == nullptr) return;
  UINT first = pCmdUI->m_nID;
  // The entries use consecutive command ids from the first one, one per slot, so no other item of
  // this menu may use an id in that range.
  for (int i = 0; i < GetSize(); ++i) menu->DeleteMenu(first + static_cast<UINT>(i), MF_BYCOMMAND);
  for (int i = 0; i < GetSize() && !m_arrNames[static_cast<size_t>(i)].IsEmpty(); ++i) {
    CString text;
    // Numbers start at m_nStart + 1: with 0 the first entry reads "&1" and then the path.
    text.Format("&%d %s", i + 1 + static_cast<int>(m_nStart), static_cast<LPCTSTR>(m_arrNames[static_cast<size_t>(i)]));
    menu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID++, text);
  }
  // The caller goes on after the last entry.
  --pCmdUI->m_nIndex;
  // The number of items has changed, so the caller's limit is counted afresh.
  pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
  pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (int i = 0; i < GetSize(); ++i) {
    CString entry;
    // Entry numbers start at 1, and WriteList must build them the same way for the names to be
    // found again.
    entry.Format(m_strEntryFormat, i + 1);
    m_arrNames[static_cast<size_t>(i)] = app->GetProfileString(m_strSectionName, entry, "");
  }
}

BOOL CRecentFileList::WriteList() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return FALSE;
  BOOL written = TRUE;
  for (int i = 0; i < GetSize(); ++i) {
    CString entry;
    entry.Format(m_strEntryFormat, i + 1);
    const CString& name = m_arrNames[static_cast<size_t>(i)];
    // An unused slot passes null, which in MFC deletes the entry, so old names do not return. A
    // failure is remembered, but the remaining entries are still written.
    if (!app->WriteProfileString(m_strSectionName, entry, name.IsEmpty() ? nullptr : static_cast<LPCTSTR>(name)))
      written = FALSE;
  }
  return written;
}
