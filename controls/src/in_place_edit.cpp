/*
 * An edit box that filters typed characters by mode and turns the keys that end an edit into
 * private messages. Tab, Enter and Escape are rewritten in the message record itself and FALSE is
 * returned, so that the parent meets them in its own PreTranslateMessage. A focus loss reaches the
 * same method of the parent by direct call.
 */
#include "controls/in_place_edit.h"

#include <algorithm>
#include <string_view>

#include "controls/edit_list_messages.h"
#include "win/input.h"
#include "win/message_box.h"
#include "win/time.h"

IMPLEMENT_DYNAMIC(CInPlaceEdit, CEdit)

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {

constexpr unsigned char kBackspace = 8;

bool IsDigit(unsigned char ch) { return ch >= '0' && ch <= '9'; }
bool IsLetter(unsigned char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool IsHexDigit(unsigned char ch) { return IsDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'); }
bool IsDecimalMode(std::int32_t mode) { return mode == 2 || mode == 4; }

}  // namespace

// Mode 8 works the other way round: it refuses the listed characters and takes all others,
// backspace included. A mode without a case takes everything.
bool CInPlaceEdit::Accepts(std::int32_t mode, unsigned char ch) {
  bool back = ch == kBackspace;
  switch (mode) {
    case 1: return IsDigit(ch) || back;
    case 2: return IsDigit(ch) || back || ch == '.' || ch == ',';
    case 3: return IsDigit(ch) || back || ch == '-';
    case 4: return IsDigit(ch) || back || ch == '.' || ch == ',' || ch == '-';
    case 5: return IsHexDigit(ch) || back;
    case 6: return IsDigit(ch) || back || ch == 'U' || ch == 'u';
    case 7: return IsLetter(ch) || back;
    case 8: return std::string_view("<>/\\\":?*|,='").find(static_cast<char>(ch)) == std::string_view::npos;
    case 9: return IsLetter(ch) || IsDigit(ch) || back || ch == '-';
    default: return true;
  }
}

bool CInPlaceEdit::FilterChar(MSG* pMsg) {
  auto ch = static_cast<unsigned char>(pMsg->wParam);
  // With Ctrl held, copy, paste and cut arrive as characters 3, 22 and 24, which the digit modes
  // would refuse.
  if (ctrlDown_ && (ch == 3 || ch == 22 || ch == 24)) return true;
  int start = 0;
  int end = 0;
  GetSel(start, end);
  // With a selection the new character replaces text instead of adding to it, so the limit is not
  // applied. A limit of -1 means none.
  if (maxLength_ != -1 && ch != kBackspace && start == end && GetWindowTextLength() >= maxLength_) return false;
  if (!Accepts(filterMode_, ch)) return false;
  if (!IsDecimalMode(filterMode_)) return true;
  if (ch == ',') {
    ch = '.';
    pMsg->wParam = '.';
  }
  if (ch != '.') return true;
  // The full stop is refused while the text that typing leaves in place already holds one.
  CString text;
  GetWindowText(text);
  std::string_view kept = text.GetString();
  // In "1.5" with ".5" selected only "1" stays, so a new full stop is accepted; with nothing
  // selected it is refused. The offsets are held to the text's length because substr throws beyond
  // it.
  std::size_t low = std::min<std::size_t>(static_cast<std::size_t>(std::min(start, end)), kept.size());
  std::size_t high = std::min<std::size_t>(static_cast<std::size_t>(std::max(start, end)), kept.size());
  bool before = kept.substr(0, low).find('.') != std::string_view::npos;
  bool after = kept.substr(high).find('.') != std::string_view::npos;
  return !before && !after;
}

BOOL CInPlaceEdit::PreTranslateMessage(MSG* pMsg) {
  switch (pMsg->message) {
    case WM_KEYDOWN:
      if (pMsg->wParam == VK_TAB && notifyOnKillFocus_) {
        pMsg->message = tabNext_ ? kInPlaceTabNext : kInPlaceCancel;
        return FALSE;
      }
      if (pMsg->wParam == VK_RETURN && pMsg->hwnd == m_hWnd) {
        pMsg->message = kInPlaceEnter;
        return FALSE;
      }
      if (pMsg->wParam == VK_ESCAPE && notifyOnKillFocus_) {
        pMsg->message = kInPlaceCancel;
        return FALSE;
      }
      if (pMsg->wParam == VK_CONTROL) ctrlDown_ = true;
      break;
    case WM_KEYUP:
      if (pMsg->wParam == VK_CONTROL) ctrlDown_ = false;
      break;
    case WM_CHAR:
      if (pMsg->hwnd == m_hWnd && !FilterChar(pMsg)) {
        MessageBeep(0xFFFFFFFF);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return CEdit::PreTranslateMessage(pMsg);
}

void CInPlaceEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  if (!notifyOnKillFocus_ || m_hWnd == nullptr) return;
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  MSG msg = PrivateMessage(m_hWnd, kInPlaceFocusLost, 0, GetModify() ? 1 : 0, GetTickCount());
  // The record holds screen coordinates, while the parent compares the point with its cells in
  // client coordinates.
  parent->ScreenToClient(&msg.pt);
  // The parent may destroy this window during the call, so nothing comes after it.
  parent->PreTranslateMessage(&msg);
}
