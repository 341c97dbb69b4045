/*
 * Extends the history combo box with exact search, adding and deleting of entries, and messages to
 * an owner window. Enter, a choice from the list, or leaving the box after typing posts m_message
 * to m_owner; without an owner nothing is posted. edited_ is reset whenever the box gains the
 * focus, so merely passing through it stays silent. DDX_HistoryText lets dialogs exchange the text
 * through UpdateData.
 */
#include "evaluate/ui/reg_history_combo_ex.h"

#include "delete_entry.h"
#include "win/control_combobox.h"
#include "win/messages.h"

namespace qor::evaluate::ui {

namespace {

constexpr const char* kDeleteTitle = "VELMOR";

}  // namespace

BEGIN_MESSAGE_MAP(RegHistoryComboEx, RegHistoryCombo)
  ON_CONTROL_REFLECT(CBN_KILLFOCUS, &RegHistoryComboEx::OnKillFocus)
  ON_CONTROL_REFLECT(CBN_SETFOCUS, &RegHistoryComboEx::OnSetFocus)
  ON_CONTROL_REFLECT(CBN_EDITCHANGE, &RegHistoryComboEx::OnEditChange)
  ON_CONTROL_REFLECT(CBN_SELENDOK, &RegHistoryComboEx::OnSelEndOk)
END_MESSAGE_MAP()

RegHistoryComboEx::RegHistoryComboEx(DWORD options, int inputKind, CWnd* owner, UINT message)
    : RegHistoryCombo(options, inputKind), m_owner(owner), m_message(message) {}

// Compares case-sensitively, unlike CB_FINDSTRINGEXACT, and includes the entry at start itself,
// with no wrap to the top.
int RegHistoryComboEx::FindExact(int start, const char* text) const {
  if (text == nullptr) return -1;
  if (start < 0) start = 0;
  for (int i = start; i < GetCount(); ++i) {
    CString entry;
    GetLBText(i, entry);
    if (entry == text) return i;
  }
  return -1;
}

// True only if the text was new and is now listed and selected; empty or known text leaves the box
// as it is.
bool RegHistoryComboEx::AddText(const char* text) {
  if (text == nullptr || *text == '\0' || FindExact(0, text) >= 0) return false;
  const int index = AddString(text);
  if (index < 0) return false;
  SetCurSel(index);
  return true;
}

void RegHistoryComboEx::ShowText(const char* text) {
  const char* shown = text != nullptr ? text : "";
  // The selection comes first because it replaces the edit text; -1 for an unlisted text clears
  // both.
  SetCurSel(FindExact(0, shown));
  SetWindowText(shown);
}

void DDX_HistoryText(CDataExchange* pDX, int nIDC, RegHistoryComboEx& box, CString& value) {
  pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    box.GetWindowText(value);
  } else {
    box.ShowText(value);
  }
}

int RegHistoryComboEx::DeleteSelected() {
  if ((Options() & kReportDelete) == 0) return 0;
  return AskAndDeleteSelected(*this, kDeleteTitle);
}

BOOL RegHistoryComboEx::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->hwnd != nullptr) {
    const HWND edit = GetEditWnd();
    if (pMsg->wParam == VK_RETURN && (pMsg->hwnd == m_hWnd || pMsg->hwnd == edit)) {
      // The key itself becomes WM_CTRL_ENTER in the history box's own handling.
      CString text;
      GetWindowText(text);
      AddText(text);
      Notify();
    } else if (pMsg->wParam == VK_DELETE && pMsg->hwnd == edit && IsDroppedDown() &&
               (Options() & kReportDelete) != 0) {
      DeleteSelected();
    }
  }
  return RegHistoryCombo::PreTranslateMessage(pMsg);
}

void RegHistoryComboEx::OnKillFocus() {
  if (edited_) Notify();
  edited_ = false;
}

void RegHistoryComboEx::OnSetFocus() { edited_ = false; }

void RegHistoryComboEx::OnEditChange() { edited_ = true; }

void RegHistoryComboEx::OnSelEndOk() { Notify(); }

void RegHistoryComboEx::Notify() {
  // Posted, not sent, so the owner reads the box after the current notification is done; at
  // CBN_SELENDOK the edit still holds the old text.
  if (m_owner != nullptr) m_owner->PostMessage(m_message, 0, 0);
}

}  // namespace qor::evaluate::ui
