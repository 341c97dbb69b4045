// CFileDialog: the file chooser run from the object's record, and the chosen names read back.
#include "mfc/file_dialog.h"

#include <algorithm>
#include <cstring>

#include "mfc/app.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

// Room for one path; a chooser of several names gets room for many.
constexpr size_t kPathRoom = 260;
constexpr size_t kManyNamesRoom = 32 * 1024;

// The folder and a name, with the folder's own kind of separator between them ('\\' unless it has only '/').
CString Joined(const char* folder, const char* name) {
  CString path(folder);
  char separator = path.Find('\\') < 0 && path.Find('/') >= 0 ? '/' : '\\';
  if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\' && path[path.GetLength() - 1] != '/') path += separator;
  path += name;
  return path;
}

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog),
      m_szFileName((dwFlags & OFN_ALLOWMULTISELECT) != 0 ? kManyNamesRoom : kPathRoom, '\0'),
      m_szFileTitle(kPathRoom, '\0') {
  m_pParentWnd = pParentWnd;
  if (lpszDefExt != nullptr) m_strDefExt = lpszDefExt;
  if (lpszFilter != nullptr) {
    m_strFilter = lpszFilter;
    std::replace(m_strFilter.begin(), m_strFilter.end(), '|', '\0');
    // The chooser reads pairs up to an empty string: make sure one ends the list whatever the caller wrote.
    m_strFilter.push_back('\0');
    m_strFilter.push_back('\0');
  }
  if (lpszFileName != nullptr) {
    size_t length = std::min(std::strlen(lpszFileName), m_szFileName.size() - 1);
    std::memcpy(m_szFileName.data(), lpszFileName, length);
  }
  m_ofn.lStructSize = sizeof(OPENFILENAME);
  m_ofn.lpstrFile = m_szFileName.data();
  m_ofn.nMaxFile = static_cast<DWORD>(m_szFileName.size());
  m_ofn.lpstrFileTitle = m_szFileTitle.data();
  m_ofn.nMaxFileTitle = static_cast<DWORD>(m_szFileTitle.size());
  m_ofn.lpstrDefExt = m_strDefExt.empty() ? nullptr : m_strDefExt.c_str();
  m_ofn.lpstrFilter = m_strFilter.empty() ? nullptr : m_strFilter.c_str();
  m_ofn.nFilterIndex = m_strFilter.empty() ? 0 : 1;
  m_ofn.Flags = dwFlags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal() {
  CWnd* owner = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
  m_ofn.hwndOwner = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
  BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
  return chosen ? IDOK : IDCANCEL;
}

bool CFileDialog::HoldsSeveralNames() const {
  const char* file = m_ofn.lpstrFile;
  if (file == nullptr || file[0] == '\0') return false;
  return file[std::strlen(file) + 1] != '\0';
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile != nullptr ? m_ofn.lpstrFile : ""); }

CString CFileDialog::GetFileName() const {
  if (m_ofn.lpstrFile == nullptr || HoldsSeveralNames()) return CString();
  return CString(m_ofn.lpstrFile + m_ofn.nFileOffset);
}

CString CFileDialog::GetFileExt() const {
  if (m_ofn.lpstrFile == nullptr || HoldsSeveralNames() || m_ofn.nFileExtension == 0) return CString();
  return CString(m_ofn.lpstrFile + m_ofn.nFileExtension);
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
  if (m_ofn.lpstrFile == nullptr) return CString();
  if (HoldsSeveralNames()) return CString(m_ofn.lpstrFile);
  CString path(m_ofn.lpstrFile);
  int offset = std::min<int>(m_ofn.nFileOffset, path.GetLength());
  CString folder = path.Left(offset);
  // The separator goes, except after a drive's root ("C:\").
  if (folder.GetLength() > 1 && (folder[folder.GetLength() - 1] == '\\' || folder[folder.GetLength() - 1] == '/') &&
      folder[folder.GetLength() - 2] != ':')
    folder = folder.Left(folder.GetLength() - 1);
  return folder;
}

BOOL CFileDialog::GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0 ? TRUE : FALSE; }

POSITION CFileDialog::GetStartPosition() const {
  if (m_ofn.lpstrFile == nullptr || m_ofn.lpstrFile[0] == '\0') return nullptr;
  return reinterpret_cast<POSITION>(m_ofn.lpstrFile);
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
  if (pos == nullptr) return CString();
  const char* file = m_ofn.lpstrFile;
  if (!HoldsSeveralNames()) {
    pos = nullptr;
    return CString(file);
  }
  // pos is the buffer's start (the first name follows the folder) or a name.
  const char* name = reinterpret_cast<const char*>(pos);
  if (name == file) name = file + std::strlen(file) + 1;
  CString path = Joined(file, name);
  const char* next = name + std::strlen(name) + 1;
  pos = *next != '\0' ? reinterpret_cast<POSITION>(const_cast<char*>(next)) : nullptr;
  return path;
}
