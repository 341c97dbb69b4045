/*
 * Runs an editable filter box whose list mixes a history kept in an ini file with values from a
 * table column. FillFromTable loads the history, adds the table's values and then selects the
 * current text. Typed text joins the list on Enter or on loss of focus, and the owner hears of it
 * through posted messages. An entry's item data decides what SaveToIni writes: 0 marks history,
 * anything else is left out.
 */
#include "evaluate/ui/filter_combo.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "delete_entry.h"
#include "evaluate/cell.h"
#include "evaluate/column.h"
#include "evaluate/item.h"
#include "evaluate/table.h"
#include "win/control_combobox.h"
#include "win/messages.h"
#include "win/profile.h"

namespace qor::evaluate::ui {

namespace {

constexpr const char* kSection = "Filter";
constexpr const char* kCountKey = "nr";
constexpr const char* kDeleteTitle = "VELMOR 2D";

std::string IniPath(const char* folder) { return std::string(folder != nullptr ? folder : "") + CFilterCombo::kIniFile; }

}  // namespace

BEGIN_MESSAGE_MAP(CFilterCombo, CComboBox)
  ON_CONTROL_REFLECT(CBN_KILLFOCUS, &CFilterCombo::OnKillFocus)
  ON_CONTROL_REFLECT(CBN_SELENDOK, &CFilterCombo::OnSelEndOk)
END_MESSAGE_MAP()

CFilterCombo::CFilterCombo(const char* name, CWnd* owner, UINT selectMessage)
    : m_owner(owner), m_selectMessage(selectMessage), name_(name != nullptr ? name : "") {}

bool CFilterCombo::BelongsToBox(const MSG* pMsg) const {
  // Before the box exists m_hWnd is null too, so a message without a window would otherwise
  // compare equal. IsChild takes in the edit field inside the box, where typed keys arrive.
  if (pMsg->hwnd == nullptr) return false;
  return pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd);
}

void CFilterCombo::Notify(UINT message) {
  // Posted, not sent, so the owner reacts after the box has finished with the current message.
  if (m_owner != nullptr && message != 0) m_owner->PostMessage(message, 0, 0);
}

BOOL CFilterCombo::PreTranslateMessage(MSG* pMsg) {
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && BelongsToBox(pMsg)) {
    const bool down = pMsg->message == WM_KEYDOWN;
    if (pMsg->wParam == VK_RETURN) {
      // Press and release of Enter are both swallowed, but only the press acts.
      pMsg->message = WM_USER;
      if (down) {
        AddText();
        Notify(m_selectMessage);
      }
      return TRUE;
    }
    if (pMsg->wParam == VK_DELETE) {
      // The release of Delete follows its press. A press that removed an entry sets deleteTaken_,
      // so the release is swallowed too and clears the flag. A press that removed nothing goes on
      // to the base class as an ordinary editing key.
      const bool deleted = down ? DeleteSelected() != 0 : deleteTaken_;
      deleteTaken_ = down && deleted;
      if (deleted) {
        pMsg->message = WM_USER;
        if (down) Notify(m_deleteMessage);
        return TRUE;
      }
    }
  }
  return CComboBox::PreTranslateMessage(pMsg);
}

void CFilterCombo::OnKillFocus() {
  AddText();
  Notify(m_selectMessage);
}

void CFilterCombo::OnSelEndOk() { Notify(m_selectMessage); }

int CFilterCombo::FindExactCase(const char* text) const {
  // The box's own search ignores letter case: each hit is compared exactly, from hit to hit until it wraps around.
  int previous = -1;
  for (;;) {
    // The search matches beginnings and starts after the last hit. With "abc" and "ABC" listed,
    // "ABC" hits 0, differs, then hits 1 and matches; "Abc" hits 0, 1 and 0 again, which ends the
    // loop.
    const int hit = FindString(previous, text);
    if (hit == CB_ERR || hit <= previous) return -1;
    CString entry;
    GetLBText(hit, entry);
    if (entry == text) return hit;
    previous = hit;
  }
}

int CFilterCombo::AddText(const char* text) {
  CString own;
  if (text == nullptr) {
    GetWindowText(own);
    text = own.GetString();
  }
  if (*text == '\0' || FindExactCase(text) >= 0) return 0;
  const int index = AddString(text);
  if (index < 0) return 0;
  SetItemData(index, 0);
  SetCurSel(index);
  return 1;
}

int CFilterCombo::DeleteSelected() {
  if (m_locked) return 0;
  return AskAndDeleteSelected(*this, kDeleteTitle);
}

bool CFilterCombo::SaveToIni(const char* folder) {
  const std::string path = IniPath(folder);
  int count = GetCount();
  if (count < 0) count = 0;
  bool written = WritePrivateProfileStringA(kSection, kCountKey, std::to_string(count).c_str(), path.c_str());
  int stored = 0;
  for (int i = 0; i < count; ++i) {
    // Keys count stored entries, not list positions, so the loader meets no gap: if the middle one
    // of three came from the table, keys 0 and 1 are written and nr ends as 2.
    if (GetItemData(i) != 0 || GetLBTextLen(i) < 0) continue;
    CString entry;
    GetLBText(i, entry);
    entry.TrimLeft(' ');
    // The write stands before && so that it runs even after an earlier one failed.
    written = WritePrivateProfileStringA(kSection, std::to_string(stored).c_str(), entry, path.c_str()) && written;
    ++stored;
  }
  return WritePrivateProfileStringA(kSection, kCountKey, std::to_string(stored).c_str(), path.c_str()) && written;
}

bool CFilterCombo::LoadFromIni(const char* folder) {
  // Every value whole: a filter cut to a buffer would be another filter.
  qor::win::ProfileFileReader file(IniPath(folder));
  int count = 0;
  if (std::optional<std::string> value = file.Value(kSection, kCountKey)) {
    if (std::sscanf(value->c_str(), "%d", &count) != 1) count = 0;
  }
  for (int i = 0; i < count; ++i) {
    // The history ends at the first missing key: a damaged count (nr=2000000000) would read on for ever.
    const std::optional<std::string> entry = file.Value(kSection, std::to_string(i).c_str());
    if (!entry) break;
    if (FindStringExact(-1, entry->c_str()) != CB_ERR) continue;
    const int index = AddString(entry->c_str());
    if (index >= 0) SetItemData(index, 0);
  }
  return true;
}

void CFilterCombo::FillFromTable(const CQvDatTable* table, const char* text, const char* folder) {
  LoadFromIni(folder);
  if (table != nullptr) {
    const CQvDatTableColumn* column = table->GetPtrFromColumnTypeEx(QvDatTableType::colExSecondFilter);
    for (int i = 0; column != nullptr && i < table->GetItemCount(); ++i) {
      const CQvDatTableItem* item = table->GetItem(i);
      const CQvDatTableCell* cell = item != nullptr ? item->GetCellFromID(column->GetColumnID()) : nullptr;
      if (cell == nullptr) continue;
      const std::string value = cell->GetCellStr();
      // A value already in the history keeps its data of 0 and is still saved.
      if (FindExactCase(value.c_str()) >= 0) continue;
      const int index = AddString(value.c_str());
      if (index >= 0) SetItemData(index, kTableEntry);
    }
  }
  const char* current = text != nullptr ? text : "";
  const int listed = FindExactCase(current);
  if (listed >= 0) {
    SetCurSel(listed);
  } else {
    const int index = AddString(current);
    if (index >= 0) {
      SetItemData(index, 0);
      SetCurSel(index);
    }
  }
}

}  // namespace qor::evaluate::ui
