#include "route/route_number_combo.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "controls/combo_list.h"
#include "host_api/decimal_text.h"
#include "route/number_text.h"
#include "route/route_module_app.h"
#include "route/route_value_targets.h"
#include "win/input.h"
#include "win/message_box.h"
#include "win/profile.h"

namespace {

constexpr UINT kErrorBeep = 0xFFFFFFFFu;
// The characters a layer name cannot hold.
constexpr char kNameRefused[] = "<>/\\\":?*|,`=";
constexpr UINT kNoChoiceString = 17;

double NumberOf(const CString& text) { return qor::route::TextToDouble(static_cast<LPCSTR>(text)); }

// The first window of the type among the box's parent (and, with twoUp, the parent's parent).
template <typename Target>
Target* ParentAs(const CWnd& box, bool twoUp) {
  CWnd* parent = box.GetParent();
  if (twoUp && parent != nullptr) parent = parent->GetParent();
  return dynamic_cast<Target*>(parent);
}

}  // namespace

BEGIN_MESSAGE_MAP(RouteNumberCombo, CComboBox)
  ON_CONTROL_REFLECT(CBN_KILLFOCUS, &RouteNumberCombo::OnKillFocus)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

RouteNumberCombo::RouteNumberCombo(int valueKind, int precision)
    : Precision(precision), ValueKind(valueKind), NoChoiceText(LoadResString(kNoChoiceString)) {}

void RouteNumberCombo::AttachHistory(const char* file, const char* prefix, int count) {
  IniFile = file != nullptr ? file : "";
  KeyPrefix = prefix != nullptr ? prefix : "";
  HistoryCount = count > 0 ? count : 0;
  LoadHistory();
}

bool RouteNumberCombo::IsDecimalKind() const {
  return (ValueKind >= 0 && ValueKind <= 2) || ValueKind == 6 || (ValueKind >= 8 && ValueKind <= 12) ||
         (ValueKind >= 14 && ValueKind <= 17);
}

bool RouteNumberCombo::IsDropDown() const { return (GetStyle() & 0x3) == CBS_DROPDOWN; }

void RouteNumberCombo::FormatValue(CString& text, double number) const {
  if (text == NoChoiceText) return;
  if (Precision >= 0 && Precision <= 2) text = qor::route::FormatFixed(number, Precision).c_str();
}

int RouteNumberCombo::FindInsertIndex(double number) const {
  double previous = -1.0;
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    CString text;
    GetLBText(i, text);
    const double value = NumberOf(text);
    if (value > number && previous < number) return i;
    previous = value;
  }
  return count;
}

HWND RouteNumberCombo::GetEditChild() const {
  if (m_hWnd == nullptr || !IsDropDown()) return nullptr;
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  return GetComboBoxInfo(m_hWnd, &info) ? info.hwndItem : nullptr;
}

void RouteNumberCombo::InsertInOrder(const CString& text) {
  if (GetCount() == 0) {
    AddString(text);
  } else {
    InsertString(FindInsertIndex(NumberOf(text)), text);
  }
}

void RouteNumberCombo::LoadHistory() {
  if (IniFile.empty() || m_hWnd == nullptr) return;
  // Every remembered value from one reading of the file; each cut as a buffer of MaxLength + 1 characters would.
  const std::size_t longest = static_cast<std::size_t>(MaxLength > 0 ? MaxLength : 0);
  const std::vector<std::string> values = qor::win::GetPrivateProfileStrings("ROUTEV", HistoryKeys(), IniFile.c_str());
  for (const std::string& value : values) {
    // Without the blanks around it, as it reads again once saved: a quoted value keeps its blanks, and one cut to the
    // box's length or at a zero byte may end in some.
    CString text = value.substr(0, longest).c_str();
    text.Trim();
    if (text.IsEmpty()) continue;
    // A remembered number that is none a drawing can hold ("inf" left by an older dialog) is not offered.
    if (IsDecimalKind() && !ReadTypedNumber(static_cast<LPCSTR>(text))) continue;
    if (ValueKind != 7 && ValueKind != 24) FormatValue(text, NumberOf(text));
    // A formatted number longer than the box takes ("1e300" in whole units) would be saved so and read back cut, as
    // another number: it is not offered.
    if (text.GetLength() > MaxLength) continue;
    InsertInOrder(text);
  }
}

void RouteNumberCombo::SaveHistory() {
  if (IniFile.empty() || m_hWnd == nullptr) return;
  // Every value in one rewrite of the file; a key past the list's end is written empty.
  const std::vector<std::string> keys = HistoryKeys();
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(keys.size());
  for (std::size_t n = 0; n < keys.size(); ++n) {
    CString text;
    if (static_cast<int>(n) < GetCount()) GetLBText(static_cast<int>(n), text);
    entries.emplace_back(keys[n], text.GetString());
  }
  // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
  static_cast<void>(qor::win::WritePrivateProfileStrings("ROUTEV", entries, IniFile.c_str()));
}

std::vector<std::string> RouteNumberCombo::HistoryKeys() const {
  std::vector<std::string> keys;
  for (int n = 1; n <= HistoryCount; ++n) {
    CString key;
    key.Format("%s%d", KeyPrefix.GetString(), n);
    keys.emplace_back(key.GetString());
  }
  return keys;
}

BOOL RouteNumberCombo::TakeCharacter(MSG* pMsg) {
  const WPARAM code = pMsg->wParam;
  if (code < 32 || code > 254) return CComboBox::PreTranslateMessage(pMsg);
  if (GetWindowTextLength() < MaxLength) {
    Changed = 1;
    return FALSE;
  }
  const DWORD selection = GetEditSel();
  return LOWORD(selection) != HIWORD(selection) ? FALSE : TRUE;
}

BOOL RouteNumberCombo::PreTranslateMessage(MSG* pMsg) {
  const bool aimedAtBox = pMsg->hwnd != nullptr && (pMsg->hwnd == m_hWnd || pMsg->hwnd == GetEditChild());
  if (!aimedAtBox) return CComboBox::PreTranslateMessage(pMsg);

  if (pMsg->message == WM_KEYDOWN) {
    const WPARAM key = pMsg->wParam;
    if (key == VK_BACK || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) return FALSE;
    if (key == VK_RETURN) {
      pMsg->wParam = VK_TAB;  // the dialog moves on to the next control
      return FALSE;
    }
    if (key == VK_DELETE && GetDroppedState()) {
      const int selected = GetCurSel();
      if (selected >= 0) {
        const int count = GetCount();
        DeleteString(static_cast<UINT>(selected));
        if (count > 1) SetCurSel(selected < count - 1 ? selected : count - 2);
        return TRUE;
      }
    }
    return CComboBox::PreTranslateMessage(pMsg);
  }
  if (pMsg->message != WM_CHAR) return CComboBox::PreTranslateMessage(pMsg);

  const WPARAM code = pMsg->wParam;
  if (IsDecimalKind()) {
    if (code == ',') pMsg->wParam = '.';
    if (pMsg->wParam == '.') {
      CString text;
      GetWindowText(text);
      if (text.Find('.') >= 0) {
        MessageBeep(kErrorBeep);
        return TRUE;
      }
    }
    if (code == '-') return TRUE;
    if ((pMsg->wParam >= '0' && pMsg->wParam <= '9') || pMsg->wParam == '.') return TakeCharacter(pMsg);
    return CComboBox::PreTranslateMessage(pMsg);
  }
  if (ValueKind == 7) {
    if (code != 0 && std::strchr(kNameRefused, static_cast<int>(code)) != nullptr) {
      MessageBeep(kErrorBeep);
      return TRUE;
    }
    return TakeCharacter(pMsg);
  }
  if (ValueKind == 24) return TakeCharacter(pMsg);
  if ((code >= '0' && code <= '9') || code == '\b') return TakeCharacter(pMsg);
  MessageBeep(kErrorBeep);
  return CComboBox::PreTranslateMessage(pMsg);
}

void RouteNumberCombo::OnKillFocus() {
  if (IsDropDown() && HistoryCount > 0) {
    CString text;
    GetWindowText(text);
    // A text pasted into a number box that is no number goes on as it stands, neither written as its leading
    // digits nor kept in the history: the dialog or the route editor refuses it, naming it ("5OO" is no 5, "1 60"
    // no 1). The route editor takes a size as typed, so that "1,60" is not written as its rounding either.
    const bool number = ReadTypedNumber(static_cast<LPCSTR>(text)).has_value();
    if (IsDecimalKind() && !text.IsEmpty() && (!number || (EditorMode && ValueKind >= 0 && ValueKind <= 2))) {
      // The box stands for its text, not for the entry selected before it was typed over.
      SetCurSel(-1);
      SetWindowText(text);
      if (number && Changed && qor::controls::FindEntryExact(*this, text) < 0) {
        InsertInOrder(text);
        HistoryCount = std::max(HistoryCount, GetCount());
      }
      Changed = 0;
      HandOn(text);
      return;
    }
    // An empty box holds no number: it is left empty, not written as a 0 the dialog would refuse.
    if (ValueKind != 7 && ValueKind != 24 && !text.IsEmpty()) {
      FormatValue(text, NumberOf(text));
      SetWindowText(text);
    }
    if (Changed && !text.IsEmpty() && qor::controls::FindEntryExact(*this, text) < 0) {
      InsertInOrder(text);
      HistoryCount = std::max(HistoryCount, GetCount());
    }
    HandOn(text);
  }
  Changed = 0;
}

void RouteNumberCombo::HandOn(const CString& text) {
  if (EditorMode) {
    // The route editor takes its sizes and its division as typed.
    if (ValueKind == 6) {
      if (auto* editor = ParentAs<RouteEditTarget>(*this, false)) editor->ApplyEdit(ValueKind, text);
      return;
    }
    if (ValueKind < 0 || ValueKind > 2) return;
    if (auto* editor = ParentAs<RouteEditTarget>(*this, false)) {
      editor->MarkEditPending();
      editor->ApplyEdit(ValueKind, text);
    }
    return;
  }
  if (ValueKind == 24) {
    if (auto* dialog = ParentAs<RoutePrefixTarget>(*this, false)) dialog->SaveLastPrefix(text);
    return;
  }
  if (ValueKind == 6 || ValueKind == 7) {
    if (auto* dialog = ParentAs<RouteValueTarget>(*this, false)) dialog->OnValueChanged(ValueKind, text);
    return;
  }
  if (IsDecimalKind()) {
    if (auto* dialog = ParentAs<RouteValueTarget>(*this, true)) dialog->OnValueChanged(ValueKind, text);
  }
}

void RouteNumberCombo::OnDestroy() {
  CComboBox::OnDestroy();
  SaveHistory();
}
