/*
 * Fills a combo box from numbered values and writes them back, and filters what the user types
 * into it. PreTranslateMessage sees key messages before they are dispatched: it sends typed
 * characters through FilterCharacter and rewrites Enter and Delete into control messages aimed at
 * the combo window. Delete is rewritten only while the list is open, which the two reflected
 * notifications record in droppedDown_. LoadHistory and SaveHistory must agree on the value names
 * built by CountName and ValueName.
 */
#include "controls/reg_history_combo.h"

#include <cstring>
#include <string>
#include <vector>

#include "win/control_combobox.h"
#include "win/message_box.h"
#include "win/messages.h"

IMPLEMENT_DYNAMIC(RegHistoryCombo, CComboBox)

BEGIN_MESSAGE_MAP(RegHistoryCombo, CComboBox)
  ON_CONTROL_REFLECT(CBN_DROPDOWN, &RegHistoryCombo::OnDropDown)
  ON_CONTROL_REFLECT(CBN_CLOSEUP, &RegHistoryCombo::OnCloseUp)
END_MESSAGE_MAP()

namespace {

// The characters a name may not hold.
constexpr const char* kNameForbidden = "<>/\\:?*|,='\"";
constexpr UINT kBackspace = 8;

bool IsDigit(UINT c) { return c >= '0' && c <= '9'; }
bool IsLetter(UINT c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string CountName(const char* prefix) { return std::string(prefix) + "Count"; }
// Indexes start at 0: with the prefix "Pipe", two entries are stored as PipeCount = 2, Pipe0 and
// Pipe1.
std::string ValueName(const char* prefix, int index) { return std::string(prefix) + std::to_string(index); }

}  // namespace

RegHistoryCombo::RegHistoryCombo(DWORD options, int inputKind) : options_(options), inputKind_(inputKind) {}

int RegHistoryCombo::FilterCharacter(int inputKind, UINT c) {
  const int same = static_cast<int>(c);
  if (inputKind < inputDigits || inputKind > inputLetters) return same;
  // Backspace also arrives as WM_CHAR, so refusing it would leave the user unable to erase.
  if (c == kBackspace) return same;
  switch (inputKind) {
    case inputDigits:
      return IsDigit(c) ? same : -1;
    case inputDecimal:
      if (c == ',') return '.';
      return IsDigit(c) || c == '.' ? same : -1;
    case inputSigned:
      return IsDigit(c) || c == '-' ? same : -1;
    case inputSignedDecimal:
      if (c == ',') return '.';
      return IsDigit(c) || c == '.' || c == '-' ? same : -1;
    case inputName:
      // strchr would find the terminator for 0 and would narrow a larger code to a char (0x13C
      // would match '<', 0x3C), so both are kept away from it.
      return c != 0 && c <= 0xFF && std::strchr(kNameForbidden, static_cast<int>(c)) != nullptr ? -1 : same;
    default:  // inputLetters
      return IsLetter(c) ? same : -1;
  }
}

HWND RegHistoryCombo::GetEditWnd() const {
  if (m_hWnd == nullptr || (GetStyle() & CBS_DROPDOWN) == 0) return nullptr;
  COMBOBOXINFO info{};
  // GetComboBoxInfo fails unless cbSize is filled in first.
  info.cbSize = sizeof info;
  if (!GetComboBoxInfo(m_hWnd, &info)) return nullptr;
  return info.hwndItem;
}

bool RegHistoryCombo::BelongsToCombo(const MSG* pMsg) const {
  // Without this test a message with no window would match a combo that has no window or no edit,
  // as both sides would be null.
  if (pMsg->hwnd == nullptr) return false;
  if (pMsg->hwnd == m_hWnd) return true;
  return pMsg->hwnd == GetEditWnd();
}

BOOL RegHistoryCombo::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    if (pMsg->wParam == VK_RETURN && BelongsToCombo(pMsg)) {
      // The message is changed in place and FALSE lets it travel on, so a dialog above sees
      // WM_CTRL_ENTER and not an Enter that would press its default button.
      pMsg->hwnd = m_hWnd;
      pMsg->message = WM_CTRL_ENTER;
      return FALSE;
    }
    if (pMsg->wParam == VK_DELETE && droppedDown_ && (options_ & kReportDelete) != 0 && BelongsToCombo(pMsg)) {
      const int selected = GetCurSel();
      // With no entry selected the key stays an ordinary Delete. Otherwise lParam carries the
      // entry's index to the receiver.
      if (selected != CB_ERR) {
        pMsg->hwnd = m_hWnd;
        pMsg->message = WM_CTRL_DELETE;
        pMsg->lParam = selected;
        return FALSE;
      }
    }
    // This applies only when the combo window itself has the key, not its edit. Text beyond
    // kInsertTextLength bytes is cut, and the key still goes on to the base class.
    if (pMsg->wParam == VK_INSERT && pMsg->hwnd == m_hWnd && (options_ & kInsertAdds) != 0) {
      char text[kInsertTextLength + 1] = {};
      GetWindowText(text, sizeof text);
      AddString(text);
    }
  } else if (pMsg->message == WM_CHAR && BelongsToCombo(pMsg)) {
    const int passed = FilterCharacter(inputKind_, static_cast<UINT>(pMsg->wParam));
    if (passed < 0) {
      MessageBeep(0xFFFFFFFF);
      return TRUE;
    }
    // Written back because the filter may replace the character: a typed ',' goes on as '.' in the
    // decimal kinds.
    pMsg->wParam = static_cast<WPARAM>(passed);
  }
  return CComboBox::PreTranslateMessage(pMsg);
}

void RegHistoryCombo::OnDropDown() { droppedDown_ = true; }

void RegHistoryCombo::OnCloseUp() { droppedDown_ = false; }

// Appends to what the box already holds. A missing count is read as 0 and is no failure.
bool RegHistoryCombo::LoadHistory(RegKeyHelper& keys, const char* prefix) {
  if (prefix == nullptr) return true;
  DWORD count = 0;
  if (!keys.ReadDword(CountName(prefix).c_str(), &count)) count = 0;
  for (DWORD i = 0; i < count; ++i) {
    // Read whole, however long SaveHistory wrote it (a page header can be longer than a buffer of kEntrySize):
    // the buffer grows until the entry fits.
    const std::string name = ValueName(prefix, static_cast<int>(i));
    std::vector<char> text(kEntrySize);
    LSTATUS status = keys.QueryString(name.c_str(), text.data(), static_cast<DWORD>(text.size()));
    while (status == ERROR_MORE_DATA && text.size() < kLongestEntry) {
      text.resize(text.size() * 2);
      status = keys.QueryString(name.c_str(), text.data(), static_cast<DWORD>(text.size()));
    }
    if (status == ERROR_MORE_DATA) continue;  // longer than any entry a box holds: skipped
    // A missing or unreadable value ends the loading, so a count larger than the values present
    // does no harm.
    if (status != ERROR_SUCCESS) break;
    AddString(text.data());
  }
  return true;
}

// A negative maxCount means no limit. With 7 entries and maxCount 5, the count is 5 and indexes 0
// to 4 are written, the first entries of the list.
bool RegHistoryCombo::SaveHistory(RegKeyHelper& keys, const char* prefix, int maxCount) {
  if (prefix == nullptr) return true;
  int count = GetCount();
  if (count < 0) count = 0;
  if (maxCount >= 0 && count > maxCount) count = maxCount;
  bool written = keys.WriteDword(CountName(prefix).c_str(), static_cast<DWORD>(count));
  for (int i = 0; i < count; ++i) {
    CString text;
    GetLBText(i, text);
    // The &= still makes the call after an earlier failure, so one failed write does not stop the
    // others but is reported.
    written &= keys.WriteString(ValueName(prefix, i).c_str(), text);
  }
  return written;
}

bool RegHistoryCombo::AddEntry(const char* text) {
  if (text == nullptr || *text == '\0') return false;
  // FindStringExact ignores case: "dn 50" is refused when "DN 50" is in the list.
  if (FindStringExact(-1, text) != CB_ERR) return false;
  const int index = AddString(text);
  if (index < 0) return false;
  // The new entry itself: a search by prefix could stop at a longer entry that begins with the text.
  SetCurSel(index);
  return true;
}

bool RegHistoryCombo::InsertFirst(const char* text, DWORD_PTR itemData) {
  if (text == nullptr || *text == '\0') return false;
  if (FindStringExact(-1, text) != CB_ERR) return false;
  // InsertString puts the text at the top even in a sorted box, where AddString would sort it in.
  const int index = InsertString(0, text);
  if (index < 0) return false;
  if (itemData != 0) SetItemData(index, itemData);
  return true;
}
