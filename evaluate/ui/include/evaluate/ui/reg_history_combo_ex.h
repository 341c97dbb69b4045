// The evaluation's registry-kept history box: the history format, character filter and Delete/Insert keys of
// RegHistoryCombo (controls/reg_history_combo.h), with the evaluation's own handling on top:
// - Enter (in the box or its edit field) becomes WM_CTRL_ENTER addressed to the box, as in RegHistoryCombo, and in
//   addition adds the box's text to the list (AddText) and posts the notification message to the owner;
// - Delete in the dropped list (option kReportDelete) from the edit field first deletes the selected entry after
//   asking (title "VELMOR"), then is reported as WM_CTRL_DELETE when an entry is still selected;
// - leaving the box after typing, or a choice in the list, posts the notification message to the owner.
// The histories lie in the evaluation's registry key: the evaluation's registry path immediately followed by the
// dialog's section name (RegKeyHelper in its form kAsGiven).
#pragma once

#include "controls/reg_history_combo.h"
#include "mfc/data_exchange.h"
#include "mfc/message_map.h"

namespace qor::evaluate::ui {

class RegHistoryComboEx : public RegHistoryCombo {
 public:
  RegHistoryComboEx(DWORD options, int inputKind, CWnd* owner, UINT message);

  CWnd* m_owner;
  UINT m_message;

  // The first entry from `start` (a negative start counts as 0) whose text is exactly `text`, or -1.
  int FindExact(int start, const char* text) const;
  // Appends a non-empty text not yet listed (letter case counts) and selects the new entry itself, never a longer
  // entry that begins with it.
  bool AddText(const char* text);
  // Shows the text exactly: the entry of exactly that text (letter case counts) becomes the selection, else none
  // is selected and the edit field holds the text, so an empty text or a prefix of an entry stays as it is.
  void ShowText(const char* text);
  // Deletes the selected history entry after asking; refused without option kReportDelete. 1 when deleted.
  int DeleteSelected();

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnKillFocus();
  afx_msg void OnSetFocus();
  afx_msg void OnEditChange();
  afx_msg void OnSelEndOk();

  DECLARE_MESSAGE_MAP()

 private:
  void Notify();

  bool edited_ = false;
};

// The data exchange of a history box: the box's text read as it stands, or shown exactly (ShowText); a history
// entry is chosen only by the same text, never by a prefix or another letter case.
void DDX_HistoryText(CDataExchange* pDX, int nIDC, RegHistoryComboEx& box, CString& value);

}  // namespace qor::evaluate::ui
