// The initial list entries of a dialog (the DLGINIT resource): for each entry, the control's identifier (16
// bits), the message (16 bits: the 16-bit platform's LB_ADDSTRING 0x0401 or CB_ADDSTRING 0x0403), the length of the
// data (32 bits) and the data, a text with its terminating zero; a zero identifier ends the list. Little-endian.
#include <cstring>
#include <string>

#include "list_messages.h"
#include "mfc/app.h"
#include "mfc/wnd.h"
#include "win/resource.h"

using namespace qor::mfc::lists;

BOOL CWnd::ExecuteDlgInit(LPCTSTR lpszResourceName) {
  if (lpszResourceName == nullptr) return TRUE;
  HINSTANCE instance = AfxGetResourceHandle();
  HRSRC found = FindResourceA(instance, lpszResourceName, RT_DLGINIT);
  if (found == nullptr) return TRUE;
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
  size_t size = SizeofResource(instance, found);
  if (data == nullptr) return TRUE;

  auto word = [&](size_t at) { return static_cast<WORD>(data[at] | (data[at + 1] << 8)); };
  BOOL ok = TRUE;
  size_t at = 0;
  while (at + 2 <= size) {
    WORD id = word(at);
    if (id == 0) break;
    if (at + 8 > size) return FALSE;  // cut short
    WORD message = word(at + 2);
    size_t length = static_cast<size_t>(word(at + 4)) | (static_cast<size_t>(word(at + 6)) << 16);
    at += 8;
    if (length > size - at) return FALSE;
    std::string text(reinterpret_cast<const char*>(data + at), length);
    text.resize(std::strlen(text.c_str()));  // up to its terminating zero
    at += length;
    UINT sent = message == kLbAddString16 ? kLbAddString : message == kCbAddString16 ? kCbAddString : 0;
    if (sent == 0) continue;  // entries of other controls are not the framework's business here
    LRESULT answer = ::SendDlgItemMessageA(m_hWnd, id, sent, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (answer == kLbErr || answer == kLbErrSpace) ok = FALSE;
  }
  return ok;
}
