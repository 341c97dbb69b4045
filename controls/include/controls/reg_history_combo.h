// A combo box that filters the characters typed into it by an input kind, turns Enter, Insert and Delete into
// actions for its dialog, and keeps its list (its history) as numbered values of a registry key opened by a
// RegKeyHelper (settings/reg_key_helper.h).
//
// Registry format of a history, for a prefix P chosen by the caller:
//   P + "Count"          REG_DWORD  number N of entries
//   P + "0" .. P + N-1   REG_SZ     the entry texts in list order, with their NUL
// Values with an index of N or more may be left over from a longer history; they are never read. An entry is read
// into 256 bytes: a longer value is skipped and the loading goes on with the next one.
//
// Keys (PreTranslateMessage). The control sends nothing: it rewrites the message being translated and answers "not
// handled", so the rewritten message goes on to the dialog's PreTranslateMessage (which catches it) and, if nobody
// takes it, to the combo box, which ignores it.
// - Enter in the combo box or its edit becomes WM_CTRL_ENTER addressed to the combo box (so Enter never presses the
//   dialog's default button here);
// - Delete while the list is dropped down, with option kReportDelete and an entry selected, becomes WM_CTRL_DELETE
//   addressed to the combo box with the entry's index in lParam (the dialog decides what to remove);
// - Insert in the combo box itself (not its edit), with option kInsertAdds, appends the control's text to the list;
// - a character refused by the input kind beeps (MessageBeep(-1)) and never arrives; kinds 2 and 4 turn "," into ".".
//
// The drop-down and close-up notifications are the control's own: its parent does not receive them.
#pragma once

#include <cstddef>

#include "mfc/combo_box.h"
#include "mfc/message_map.h"
#include "settings/reg_key_helper.h"
#include "win/types.h"

// Private messages of the whole system.
constexpr UINT WM_CTRL_ENTER = 0x803C;   // Enter in the control; lParam unchanged
constexpr UINT WM_CTRL_DELETE = 0x803D;  // Delete in the dropped list; lParam: the selected entry's index

class RegHistoryCombo : public CComboBox {
  DECLARE_DYNAMIC(RegHistoryCombo)

 public:
  // Option flags.
  static constexpr DWORD kReportDelete = 1;  // Delete in the dropped list reports the selected entry
  static constexpr DWORD kInsertAdds = 2;    // Insert adds the control's text to the list

  // Input kinds: what a typed character must be to reach the control (backspace always passes in kinds 1 to 6).
  // Any other value lets everything through, as inputAny does.
  enum InputKind : int {
    inputAny = 0,
    inputDigits = 1,          // "0" to "9"
    inputDecimal = 2,         // digits and "."; "," becomes "."
    inputSigned = 3,          // digits and "-"
    inputSignedDecimal = 4,   // digits, "." and "-"; "," becomes "."
    inputName = 5,            // all but < > / \ : ? * | , = ' and the double quotation mark
    inputLetters = 6,         // "A" to "Z" and "a" to "z"
  };

  // An entry is read back into this many bytes, its NUL included.
  static constexpr DWORD kEntrySize = 256;
  static constexpr std::size_t kLongestEntry = std::size_t{1} << 20;
  // The Insert key takes at most this many characters of the control's text.
  static constexpr int kInsertTextLength = 98;

  RegHistoryCombo(DWORD options, int inputKind);

  DWORD Options() const { return options_; }
  bool IsDroppedDown() const { return droppedDown_; }

  // The character that reaches the control for a typed character under an input kind, or -1 when it is refused.
  static int FilterCharacter(int inputKind, UINT character);

  // Appends the stored entries of `prefix` to the list (CB_ADDSTRING: a sorted combo box sorts them), without
  // clearing it or looking for duplicates. A missing count loads nothing; a missing or unreadable entry ends the
  // loading; an entry is read whole, however long, up to kLongestEntry bytes (a longer one, which no box holds, is
  // skipped). Always true.
  bool LoadHistory(RegKeyHelper& keys, const char* prefix);
  // Writes the count and the first N entries, N being the list's count limited to maxCount unless that is -1.
  // Nothing is deleted. False when a write fails (the others are still made); true without a prefix.
  [[nodiscard]] bool SaveHistory(RegKeyHelper& keys, const char* prefix, int maxCount);
  // Appends the text and selects it; false for a null or empty text, a text already listed (letter case ignored)
  // or a failed insertion.
  bool AddEntry(const char* text);
  // Inserts the text at the top, with `itemData` as its data when not 0; false as AddEntry.
  bool InsertFirst(const char* text, DWORD_PTR itemData);
  // The edit field of a combo box that has one, else null.
  HWND GetEditWnd() const;

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnDropDown();
  afx_msg void OnCloseUp();

  DECLARE_MESSAGE_MAP()

 private:
  // Whether the message is aimed at the combo box or its edit field.
  bool BelongsToCombo(const MSG* pMsg) const;

  bool droppedDown_ = false;
  DWORD options_;
  int inputKind_;
};
