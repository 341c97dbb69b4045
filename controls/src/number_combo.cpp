// NumberCombo: history keys, the number check and the keys.
#include "controls/number_combo.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "controls/combo_list.h"
#include "win/input.h"
#include "win/message_box.h"
#include "win/messages.h"
#include "win/profile.h"

namespace {

// Keys that type a character: the space bar, digits, letters, the number pad's digits and operators, and the
// punctuation keys. Everything else (navigation, Delete, Insert, function keys, modifiers) edits or moves.
bool TypesCharacter(WPARAM key) {
  return key == 0x20 || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 0x60 && key <= 0x6F) ||
         (key >= 0xBA && key <= 0xC0) || (key >= 0xDB && key <= 0xDF) || key == 0xE2;
}

}  // namespace

BEGIN_MESSAGE_MAP(NumberCombo, CComboBox)
  ON_CONTROL_REFLECT(CBN_EDITCHANGE, &NumberCombo::OnEditChange)
  ON_CONTROL_REFLECT(CBN_KILLFOCUS, &NumberCombo::OnKillFocus)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

bool NumberCombo::AttachHistory(const char* file, const char* section, const char* prefix, int count) {
  if (count < 0) count = 0;
  CString base = prefix;
  const int digits = static_cast<int>(std::to_string(count).size());
  if (base.GetLength() + (count > 0 ? digits : 0) > kMaxKeyLength) return false;
  iniFile = file;
  iniSection = section;
  keyPrefix = base;
  historyCount = count;
  LoadHistory();
  return true;
}

CString NumberCombo::Key(int number) const {
  CString key;
  key.Format("%s%d", keyPrefix.GetString(), number);
  return key;
}

bool NumberCombo::HasHistoryStyle() const {
  DWORD kind = GetStyle() & 0x3;
  return kind == CBS_DROPDOWN || kind == CBS_DROPDOWNLIST;
}

void NumberCombo::LoadHistory() {
  if (iniFile.IsEmpty() || iniSection.IsEmpty() || m_hWnd == nullptr) return;
  std::vector<char> buffer(static_cast<size_t>(maxLength > 0 ? maxLength : 0) + 1);
  const auto size = static_cast<DWORD>(buffer.size());
  // A text is taken without the blanks around it, as it reads again once saved: a value in quotes keeps its blanks,
  // and one cut short at a zero byte of a damaged file may end in some.
  const auto read = [&](const CString& key) {
    GetPrivateProfileStringA(iniSection, key, "", buffer.data(), size, iniFile);
    CString text(buffer.data());
    return text.Trim();
  };
  if (historyCount > 0) ResetContent();
  for (int i = 1; i <= historyCount; ++i) {
    const CString entry = read(Key(i));
    if (!entry.IsEmpty()) AddString(entry);
  }
  if (keyPrefix.IsEmpty()) return;  // no key for the current text
  const CString current = read(keyPrefix);
  if (HasHistoryStyle()) {
    SetWindowText(current);
    SetCurSel(qor::controls::FindEntryExact(*this, current));
  }
}

bool NumberCombo::SaveHistory() {
  if (iniFile.IsEmpty() || iniSection.IsEmpty() || m_hWnd == nullptr) return true;
  bool written = true;
  for (int i = 1; i <= historyCount; ++i) {
    CString text;
    if (i - 1 < GetCount()) GetLBText(i - 1, text);
    written = WritePrivateProfileStringA(iniSection, Key(i), text, iniFile) != FALSE && written;
  }
  if (keyPrefix.IsEmpty()) return written;
  CString current;
  GetWindowText(current);
  return WritePrivateProfileStringA(iniSection, keyPrefix, current, iniFile) != FALSE && written;
}

bool NumberCombo::FormatText() {
  if (precision < 0) return true;
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) {
    SetWindowText("0");
    MessageBeep(MB_ICONINFORMATION);
    return false;
  }
  CString number = text;
  number.Replace(',', '.');
  const char* p = number;
  if (*p == '-') ++p;
  bool good = *p != '\0';
  bool point = false;
  bool digit = false;
  for (; good && *p != '\0'; ++p) {
    if (std::isdigit(static_cast<unsigned char>(*p))) {
      digit = true;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      good = false;
    }
  }
  if (!good || !digit) {
    MessageBeep(MB_ICONINFORMATION);
    return false;
  }
  CString formatted;
  formatted.Format("%.*f", precision, std::atof(number));
  SetWindowText(formatted);
  return true;
}

BOOL NumberCombo::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message != WM_KEYDOWN) return CComboBox::PreTranslateMessage(pMsg);
  const WPARAM key = pMsg->wParam;
  if (key == VK_RETURN) {
    pMsg->wParam = VK_TAB;
    if (FormatText()) {
      if (enterProcedure == nullptr || GetDroppedState()) return FALSE;  // the dialog moves to the next control
      enterProcedure(this);
    }
    SetEditSel(0, -1);
    return TRUE;
  }
  if (key == VK_BACK || (key >= VK_LEFT && key <= VK_DOWN)) return FALSE;
  if (TypesCharacter(key) && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0) {
    DWORD selection = GetEditSel();
    bool nothingSelected = LOWORD(selection) == HIWORD(selection);
    if (GetWindowTextLength() >= maxLength && nothingSelected) return TRUE;
    return FALSE;
  }
  return CComboBox::PreTranslateMessage(pMsg);
}

void NumberCombo::OnEditChange() { changed = TRUE; }

void NumberCombo::OnKillFocus() {
  if (HasHistoryStyle() && precision >= 0 && !FormatText()) SetFocus();
  if (HasHistoryStyle() && historyCount > 0 && changed) {
    CString text;
    GetWindowText(text);
    if (!text.IsEmpty() && qor::controls::FindEntryExact(*this, text) < 0) {
      InsertString(0, text);
      while (GetCount() > historyCount) DeleteString(static_cast<UINT>(GetCount() - 1));
    }
  }
  changed = FALSE;
}

void NumberCombo::OnDestroy() {
  CComboBox::OnDestroy();
  // The dialog runs within a settings batch whose commit it checks: a value not kept fails that commit.
  if (saveOnDestroy) static_cast<void>(SaveHistory());
}
