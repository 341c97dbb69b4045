// The application's settings: the current user's registry under the registry key, else its settings file.
#include <string>
#include <vector>

#include "app_texts.h"
#include "mfc/app.h"

namespace {

// "Software\<key>\<profile name>"; empty without a registry key.
std::string AppKeyPath(LPCSTR registryKey, LPCSTR profileName) {
  // The empty result is how GetAppRegistryKey learns that there is no key to open.
  if (registryKey == nullptr || profileName == nullptr) return {};
  return std::string("Software\\") + registryKey + "\\" + profileName;
}

// The section's key opened for reading, without creating anything; null when it does not exist.
HKEY OpenSectionForReading(const std::string& appPath, LPCTSTR section) {
  HKEY key = nullptr;
  std::string path = appPath + "\\" + section;
  // Any failure, not just a missing key, gives null, which readers answer with their default. A
  // key that is returned belongs to the caller, who must close it.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
  return key;
}

// Closes a key when the scope ends, so that each early return releases it. Copying is forbidden
// because two owners would close the same handle twice.
class KeyCloser {
 public:
  explicit KeyCloser(HKEY key) : key_(key) {}
  ~KeyCloser() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  KeyCloser(const KeyCloser&) = delete;
  KeyCloser& operator=(const KeyCloser&) = delete;

 private:
  HKEY key_;
};

}  // namespace

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
  if (lpszRegistryKey == nullptr) return;
  // ReleaseText also sets the pointer to null, so if the copy throws for want of memory, no freed
  // pointer stays behind.
  qor::mfc::ReleaseText(m_pszRegistryKey);
  m_pszRegistryKey = qor::mfc::DuplicateText(lpszRegistryKey);
  // The profile name has two uses: without a registry key it names the settings file, with one it
  // is the last part of the key's path. The application's name therefore replaces it here.
  if (m_pszAppName != nullptr) {
    qor::mfc::ReleaseText(m_pszProfileName);
    m_pszProfileName = qor::mfc::DuplicateText(m_pszAppName);
  }
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
  CString key;
  if (key.LoadString(nIDRegistryKey)) SetRegistryKey(key);
}

// Opens the application's key for reading and writing and creates it when it does not exist. The
// caller closes it.
HKEY CWinApp::GetAppRegistryKey() {
  std::string path = AppKeyPath(m_pszRegistryKey, m_pszProfileName);
  if (path.empty()) return nullptr;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
  if (lpszSection == nullptr) return nullptr;
  HKEY app = GetAppRegistryKey();
  if (app == nullptr) return nullptr;
  // The section's handle stays valid after its parent key is closed, so only the section is left
  // for the caller to close.
  KeyCloser closeApp(app);
  HKEY section = nullptr;
  if (RegCreateKeyExA(app, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                      &section, nullptr) != ERROR_SUCCESS)
    return nullptr;
  return section;
}

UINT CWinApp::GetProfileIntA(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  if (lpszSection == nullptr || lpszEntry == nullptr) return static_cast<UINT>(nDefault);
  // The absence of a registry key is what sends a setting to the file, here and in the other read
  // and write methods.
  if (m_pszRegistryKey == nullptr) return GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
  HKEY section = OpenSectionForReading(AppKeyPath(m_pszRegistryKey, m_pszProfileName), lpszSection);
  if (section == nullptr) return static_cast<UINT>(nDefault);
  KeyCloser close(section);
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  // A value of another type or another size counts as absent, so the default is returned instead
  // of a partly filled number.
  if (RegQueryValueExA(section, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    return static_cast<UINT>(nDefault);
  // A negative number survives the round trip: -1 is stored as 0xFFFFFFFF, and converting the
  // result to int gives -1 again.
  return value;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  if (lpszSection == nullptr || lpszEntry == nullptr) return FALSE;
  if (m_pszRegistryKey == nullptr) {
    CString text;
    // The settings file holds text only, so the number is written in decimal.
    text.Format("%d", nValue);
    return WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_pszProfileName);
  }
  HKEY section = GetSectionKey(lpszSection);
  if (section == nullptr) return FALSE;
  KeyCloser close(section);
  DWORD value = static_cast<DWORD>(nValue);
  return RegSetValueExA(section, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
         ERROR_SUCCESS;
}

CString CWinApp::GetProfileStringA(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  CString fallback(lpszDefault);
  if (lpszSection == nullptr || lpszEntry == nullptr) return fallback;
  if (m_pszRegistryKey == nullptr) {
    // Grows the buffer until the value fits (a value that fills the buffer may have been cut).
    for (DWORD size = 256;; size *= 2) {
      std::vector<char> buffer(size);
      DWORD length =
          GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault, buffer.data(), size, m_pszProfileName);
      // With 256 bytes a length of 255 may mean a cut value, so the next try uses 512. Growth ends
      // at 16 MiB, where the text is returned as it is.
      if (length < size - 1 || size >= (1u << 24)) return CString(buffer.data(), static_cast<int>(length));
    }
  }
  HKEY section = OpenSectionForReading(AppKeyPath(m_pszRegistryKey, m_pszProfileName), lpszSection);
  if (section == nullptr) return fallback;
  KeyCloser close(section);
  DWORD type = 0;
  DWORD size = 0;
  // The first query passes no buffer and only learns the type and the size; anything but a plain
  // string gives the default.
  if (RegQueryValueExA(section, lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
    return fallback;
  // The registry may hold a string without its terminating zero; the extra zero byte ends it in
  // that case.
  std::vector<char> buffer(size + 1, '\0');
  if (RegQueryValueExA(section, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) !=
      ERROR_SUCCESS)
    return fallback;
  return CString(buffer.data());  // up to the stored terminating zero
}

// A null entry removes the whole section and a null value removes the one entry. The settings-file
// call follows the same convention, so the nulls are passed on to it unchanged.
BOOL CWinApp::WriteProfileStringA(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  if (lpszSection == nullptr) return FALSE;
  if (m_pszRegistryKey == nullptr)
    return WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
  if (lpszEntry == nullptr) {
    // The whole section goes.
    HKEY app = GetAppRegistryKey();
    if (app == nullptr) return FALSE;
    KeyCloser close(app);
    LSTATUS status = RegDeleteTreeA(app, lpszSection);
    // A section that was not there is already in the wanted state, so this counts as success.
    return status == ERROR_SUCCESS || status == static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
  }
  if (lpszValue == nullptr) {
    // Opening for reading first keeps a removal from creating the section it finds missing. That
    // handle cannot delete, so the section is opened again with write access.
    HKEY section = OpenSectionForReading(AppKeyPath(m_pszRegistryKey, m_pszProfileName), lpszSection);
    if (section == nullptr) return TRUE;  // nothing to remove
    RegCloseKey(section);
    section = GetSectionKey(lpszSection);
    if (section == nullptr) return FALSE;
    KeyCloser close(section);
    LSTATUS status = RegDeleteValueA(section, lpszEntry);
    return status == ERROR_SUCCESS || status == static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
  }
  HKEY section = GetSectionKey(lpszSection);
  if (section == nullptr) return FALSE;
  KeyCloser close(section);
  std::string value(lpszValue);
  // The stored size includes the terminating zero: "abc" takes 4 bytes.
  return RegSetValueExA(section, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}
