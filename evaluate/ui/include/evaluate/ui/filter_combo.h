// A combo box with a history of typed entries, kept in "TabsBubble.ini" in a folder the owner names:
//
//   [Filter]
//   nr=<count>         written with the list's whole count first, then with the number of history entries
//   0=<entry> ...      the history entries in list order, leading blanks removed
//
// Keys at or above "nr" may remain from longer lists; they are never read. The history ends at the first key
// missing below "nr" (a damaged count).
//
// Every entry carries an item data value: 0 for a history entry (typed or read from the file), 1 for a value taken
// from a table, anything else for an owner's entry (a pointer to the owner's text, freed by the owner). Only history
// entries are stored and can be deleted.
//
// Keys, before the dialog sees them (in the box or its edit field):
// - Enter adds the box's text (AddText) and posts the select message to the owner; neither its key down nor its
//   key up reaches the dialog, so the dialog's default button is not pressed;
// - Delete deletes the selected entry after asking (DeleteSelected); when it did, the key (down and up) goes no
//   further and the delete message goes to the owner, otherwise the key edits the text as usual. Only the key down
//   deletes: one press asks once and deletes at most one entry.
// Leaving the box adds its text and posts the select message; a choice in the list posts the select message.
#pragma once

#include <string>

#include "mfc/combo_box.h"
#include "mfc/message_map.h"
#include "mfc/string.h"

class CQvDatTable;

namespace qor::evaluate::ui {

class CFilterCombo : public CComboBox {
 public:
  // The file of the history in the folder the caller names (the folder text ends with a backslash).
  static constexpr const char* kIniFile = "TabsBubble.ini";
  // Item data of the values FillFromTable takes from a table.
  static constexpr DWORD_PTR kTableEntry = 1;

  CFilterCombo(const char* name, CWnd* owner, UINT selectMessage);

  CWnd* m_owner;
  UINT m_selectMessage;
  UINT m_deleteMessage = 0;  // 0: none
  bool m_locked = false;     // no entry can be deleted

  const CString& Name() const { return name_; }

  // Appends the text (or, for null, the box's whole text) as a history entry and selects it;
  // 1 when added, 0 for an empty text or one listed already (letter case counts).
  virtual int AddText(const char* text = nullptr);
  // Deletes the selected history entry when the user answers Yes; 1 when deleted. Refused for another entry kind,
  // while locked, for the last entry, for "*" with a remark and for an entry that begins with "(".
  int DeleteSelected();
  // The history entries into `folder` + kIniFile; false when a value was not written (the others are).
  [[nodiscard]] bool SaveToIni(const char* folder);
  // Appends the stored entries not yet listed (letter case ignored), each whole, up to the count or the first
  // missing key. Always true.
  bool LoadFromIni(const char* folder);
  // LoadFromIni, then the table's values of its second filter column not yet listed, then selects `text` (added as
  // a history entry when missing).
  void FillFromTable(const CQvDatTable* table, const char* text, const char* folder);

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnKillFocus();
  afx_msg void OnSelEndOk();

  DECLARE_MESSAGE_MAP()

 private:
  bool BelongsToBox(const MSG* pMsg) const;
  void Notify(UINT message);
  // The first entry whose text is exactly `text`, or -1.
  int FindExactCase(const char* text) const;

  CString name_;
  bool deleteTaken_ = false;  // the Delete key down deleted: its key up is swallowed too
};

}  // namespace qor::evaluate::ui
