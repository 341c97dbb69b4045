// An editable combo box whose recent entries and current text are kept as numbered keys of an INI section, that
// limits the length of what is typed, turns Enter into Tab, and can check its text as a number with a fixed count
// of decimals.
//
//   m_height.maxLength = 15;
//   m_height.precision = 2;                                    // -1: no number check
//   m_height.AttachHistory("QOR.INI", "INFO", "HIST4_", 4);    // loads HIST4_1 .. HIST4_4 and HIST4_
//
// INI keys, plain texts: prefix + 1 .. N hold the list from the top (empty beyond its end), the prefix itself the
// current text. The history is saved when the window is destroyed, whatever closed the dialog, unless the dialog
// turns `saveOnDestroy` off and saves it itself (on OK only). A save on the window's end cannot answer: a dialog
// whose boxes save so runs within a settings batch (win/settings_batch.h) whose commit it checks, and that commit
// fails for a value not kept.
//
// Leaving the box checks and formats the number (the focus comes back when the check fails) and puts a typed
// text that is not yet listed at the top, keeping at most N entries. Enter becomes Tab after a good check (the
// dialog moves on), or calls the Enter procedure when there is one and the list is closed. A text that has
// reached `maxLength` takes no more typed characters unless part of it is selected; editing and navigation keys
// always pass.
//
// The notifications CBN_EDITCHANGE and CBN_KILLFOCUS are the box's own: the parent does not get them.
#pragma once

#include "mfc/combo_box.h"
#include "mfc/message_map.h"
#include "mfc/string.h"
#include "win/types.h"

class NumberCombo : public CComboBox {
 public:
  using Procedure = void (*)(NumberCombo* box);

  NumberCombo() = default;

  int maxLength = 255;
  int precision = -1;
  BOOL changed = FALSE;        // the user typed since the box last lost the focus
  int historyCount = 0;        // N
  CString iniFile;             // copies of the dialog's texts (AttachHistory)
  CString iniSection;
  CString keyPrefix;
  Procedure fillProcedure = nullptr;   // not called by the box: the dialog calls it to fill the list
  Procedure enterProcedure = nullptr;  // called after a good Enter while the list is closed
  bool saveOnDestroy = true;           // SaveHistory when the window is destroyed

  // The longest key name: prefix and number together.
  static constexpr int kMaxKeyLength = 63;

  // Keeps the four and loads the history. False, and nothing kept, when a key would be longer than
  // kMaxKeyLength; a negative count is 0.
  bool AttachHistory(const char* file, const char* section, const char* prefix, int count);
  // Both need the file and the section; otherwise they do nothing. SaveHistory writes every key even after one
  // failed, and answers false when a value was not written (true when there is nothing to save).
  void LoadHistory();
  [[nodiscard]] bool SaveHistory();
  // With a precision of 0 or more: the text must be a number (digits with at most one decimal separator, "." or
  // ",", after an optional "-", and at least one digit) and is written back with `precision` decimals and a full
  // stop. An empty text becomes "0" and fails. A failed text stays and beeps. With -1 every text is good.
  bool FormatText();

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnEditChange();
  afx_msg void OnKillFocus();
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

 private:
  bool HasHistoryStyle() const;
  CString Key(int number) const;
};
