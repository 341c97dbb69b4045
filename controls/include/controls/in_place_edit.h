// CInPlaceEdit: an edit control that filters the characters typed into it and turns Enter, Esc and Tab into the
// private messages of controls/edit_list_messages.h. The editable list view opens one over a cell; dialogs also
// subclass plain edits with it (SubclassDlgItem) for its filter and its Enter message.
//
// Filter modes (characters typed, WM_CHAR; a refused character sounds MessageBeep(0xFFFFFFFF) and is dropped):
//   0 everything                       5 hexadecimal digits, Backspace
//   1 digits, Backspace                6 digits, Backspace, "U" and "u"
//   2 unsigned decimal (below)         7 letters a-z and A-Z, Backspace
//   3 digits, Backspace, "-"           8 everything but < > / \ " : ? * | , = '
//   4 signed decimal: as 2, and "-"    9 letters, digits, Backspace, "-"
// Other values accept everything. In modes 2 and 4 a typed "," arrives as "."; a "." is refused while the text
// left outside the selection (what typing does not replace) already holds one, wherever the caret is. With Ctrl
// held, the characters 3, 22 and 24 (copy, paste, cut) pass every filter. With a maximum length, a full text with
// nothing selected refuses every character but Backspace.
//
// Keys (pre-translation): Enter aimed at the box becomes kInPlaceEnter; with notify on, Esc becomes kInPlaceCancel
// and Tab kInPlaceTabNext (Tab to next) or kInPlaceCancel. The rewritten record goes on up the walk.
// Losing the focus with notify on hands kInPlaceFocusLost to the parent's PreTranslateMessage.
#pragma once

#include <cstdint>

#include "mfc/edit.h"
#include "mfc/message_map.h"

class CInPlaceEdit : public CEdit {
  DECLARE_DYNAMIC(CInPlaceEdit)

 public:
  explicit CInPlaceEdit(std::int32_t filterMode = 0) : filterMode_(filterMode) {}

  void SetMode(std::int32_t filterMode) { filterMode_ = filterMode; }
  std::int32_t GetMode() const { return filterMode_; }
  void SetNotifyOnKillFocus(bool notify) { notifyOnKillFocus_ = notify; }
  void SetTabNext(bool tabNext) { tabNext_ = tabNext; }
  // -1: no limit.
  void SetMaxLength(std::int32_t maxLength) { maxLength_ = maxLength; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Whether the filter of `mode` lets the character through, ignoring the rule of the second full stop.
  static bool Accepts(std::int32_t mode, unsigned char ch);

 protected:
  afx_msg void OnKillFocus(CWnd* pNewWnd);

  DECLARE_MESSAGE_MAP()

 private:
  // True when the character is let through (possibly rewritten in the record); false when it is refused.
  bool FilterChar(MSG* pMsg);

  bool notifyOnKillFocus_ = false;
  bool ctrlDown_ = false;
  bool tabNext_ = false;
  std::int32_t maxLength_ = -1;
  std::int32_t filterMode_;
};
