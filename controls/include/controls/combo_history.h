// A combo box that remembers what the user chose or typed: its list (the history) is loaded from and saved to a
// settings store (settings/settings_store.h) under a value name, together with the text showing when the dialog
// closed (the active text).
//
// Entries. A list item's text is the entry's display text; its 32-bit data word holds the entry's use sequence
// number in the high 16 bits and a 16-bit entry code in the low 16 bits (the base class gives every entry code 0).
// A subclass decides through three virtual operations how a typed text becomes an entry (TextToEntry), how an
// entry becomes a value (EntryToValue) and in which order entries stand (Compare). The report argument of the
// first two tells a subclass whether it may show a message or resolve a symbolic value; the base class ignores it.
//
// Stored forms (read back from what earlier runs left, so they are fixed):
// - the history is a string list of the store (a binary block of NUL-terminated values) under the name N given by
//   the caller, else "#<control id>_CB_HST"; the active text is a string under N + "_CB_ACT", else
//   "#<control id>_CB_ACT";
// - saving writes the values in ascending order of use sequence, at most the maximum count of them: a full history
//   keeps its earliest-used entries. An empty history is written as an empty text (which loads as no list).
//
// Flags word: behaviour bits in the low byte, the sort mode in bits 8 to 15. Sort modes: 1 orders by display text
// without regard to case; 0 keeps the order of insertion; 2 orders by the two further words of Compare, unsigned,
// which the insertion fills with the new and the listed entry's use sequence. In modes 0 and 2 an entry whose
// display text equals a listed one (without regard to case) is that entry.
//
// Keys: Delete while the list is dropped down removes the selected entry (0x04; with 0x08 never the last valid one);
// Enter while the list is closed moves the focus to the next control in tab order (0x10; with 0x20 skipping
// buttons), adding a typed text first with 0x02. With 0x01 a typed text is added when the focus leaves both the
// combo box and its edit field (CBN_KILLFOCUS), and when Enter finds no other control to move to. The control's
// own notifications are passed on to the parent.
//
// Ownership: the tooltip is the control's own (created on first use, destroyed with the window). The store passed to
// a load or save is borrowed for the call.
//
// Not done: the tooltip's text is not shown anywhere (the tooltip control answers TTM_GETTEXT with it).
#pragma once

#include <memory>

#include "mfc/combo_box.h"
#include "mfc/message_map.h"
#include "mfc/string.h"
#include "mfc/tool_tip_ctrl.h"
#include "settings/settings_store.h"
#include "win/types.h"

class comboHistory : public CComboBox {
  DECLARE_DYNAMIC(comboHistory)

 public:
  // Behaviour bits of the flags word.
  static constexpr DWORD kAddOnKillFocus = 0x01;   // losing the focus adds a typed text
  static constexpr DWORD kAddOnEnter = 0x02;       // Enter adds a typed text (with kEnterMovesFocus)
  static constexpr DWORD kDeleteKey = 0x04;        // Delete in the dropped list removes the selected entry
  static constexpr DWORD kKeepLastValid = 0x08;    // with kDeleteKey: the last valid entry stays
  static constexpr DWORD kEnterMovesFocus = 0x10;  // Enter in the closed list moves to the next control
  static constexpr DWORD kSkipButtons = 0x20;      // with kEnterMovesFocus: buttons are passed over
  static constexpr DWORD kToolTip = 0x40;          // a tooltip shows the current value

  // Sort modes (bits 8 to 15 of the flags word).
  enum SortMode : int {
    sortInsertion = 0,
    sortText = 1,
    sortFurtherWords = 2,
  };

  // The flags word of the dialogs: sort by text, Enter adds and moves on skipping buttons, Delete, tooltip.
  static constexpr DWORD kDialogFlags = 0x176;
  // Added padding of the dropped list beyond its widest entry, in pixels.
  static constexpr int kDropWidthPadding = 30;
  // The tooltip's automatic delay, in milliseconds.
  static constexpr UINT kToolTipDelay = 250;

  comboHistory(int maxCount, DWORD flags);
  ~comboHistory() override;

  DWORD Flags() const { return flags_; }
  int SortModeOf() const { return static_cast<int>((flags_ >> 8) & 0xFF); }

  // Loads the history (and, with loadActive, the active text) from `store`; the name null means the identifier
  // form. Entries already listed count against the maximum; each text is added before the count is compared with
  // it, so the first text comes in even when the entries listed already reach the maximum. True when the list was
  // read and, when asked, the active text too.
  bool LoadHistory(settingsStore& store, const char* name, bool loadActive);
  [[nodiscard]] bool SaveHistory(settingsStore& store, const char* name, bool saveActive);
  // The active text alone, under the value name given (null: "#<control id>_CB_ACT"). Loading selects the entry of
  // the stored text, or shows it (a drop-down list inserts it as an entry); a missing or refused text changes
  // nothing and gives false. Saving writes the value of the edit text (with the selected entry's data word);
  // false, and nothing written, when it has none.
  bool LoadActive(settingsStore& store, const char* valueName);
  bool SaveActive(settingsStore& store, const char* valueName);

  // Converts the text (TextToEntry, no report) and inserts the entry.
  bool AddToHistory(const char* text, bool select);
  // Inserts the entry at its place by Compare, giving it the next use sequence; an entry Compare finds equal is
  // taken in its place and keeps its sequence. With select, that entry is selected. False for an empty text.
  bool InsertEntry(const char* display, WORD code, bool select);
  // With no entry selected, adds the edit text and selects it; false when an entry is selected.
  bool AddTypedText();
  // The value and code of the selected entry (EntryToValue, with report), or with none selected the edit text
  // when TextToEntry (with report) accepts it, and the converted code. Either output may be null.
  bool GetValue(CString* value, WORD* code);
  // Shows a value that TextToEntry accepts (false otherwise), with no entry selected; with add, adds it and
  // shows its display text.
  bool SetValue(const char* value, bool add);
  // Selects the first entry at or after `start` (wrapping round) that has a value (with report); false when none.
  // A start past the end is taken as the last entry.
  bool SelectValidFrom(int start);
  // The number of entries that have a value (no report).
  int CountValid();
  // The first entry whose code is `code`, or -1.
  int FindByCode(WORD code) const;
  // "#", the control's dialog identifier in decimal, and the suffix.
  CString MakeKeyName(const char* suffix) const;
  // Creates the tooltip on first use (kToolTip) and sets its text to the selected entry's display text, else to
  // the display text of the typed text (the typed text itself when it is refused).
  void UpdateToolTip();
  // The tooltip, or null.
  CToolTipCtrl* ToolTip() const { return toolTip_.get(); }

  // base: display = text, code 0; false for an empty text.
  virtual bool TextToEntry(const char* text, CString& display, WORD& code, int report);
  // base: value = display text; false for an empty text.
  virtual bool EntryToValue(const char* display, CString& value, DWORD data, int report);
  // Negative: the new entry stands before the listed one; 0: it is the listed entry; positive: after it.
  virtual int Compare(const char* newDisplay, const char* listedDisplay, DWORD newData, DWORD listedData,
                      WORD newWord, WORD listedWord);

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg BOOL OnDropDown();
  afx_msg BOOL OnEditChange();
  // The focus left the combo box and its edit.
  afx_msg BOOL OnLoseFocus();
  afx_msg void OnDestroy();

  // The history value name and the active value name for a caller's name (null: the identifier forms).
  CString HistoryName(const char* name) const;
  CString ActiveName(const char* name) const;
  // The display text of list item `index`.
  CString ItemText(int index) const;
  bool IsDropDownList() const;
  // The addition made when the control loses the focus.
  void AddOnLeaving();
  // Enter: the next control in the parent's tab order, or null when the search comes back to this control.
  CWnd* NextFocusTarget() const;
  bool DeleteSelected();

  DECLARE_MESSAGE_MAP()

 private:
  int maxCount_;
  int useCounter_ = 1;
  DWORD flags_;
  std::unique_ptr<CToolTipCtrl> toolTip_;
};
