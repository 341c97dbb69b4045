// An editable combo box that holds one typed value (a text, an integer or a real number), checks what the user
// types against a character filter, converts and range-checks the text when the user confirms or leaves the field,
// shows real numbers with a chosen precision and a decimal comma, and keeps a history of the accepted values.
//
//   comboEditBox m_width{8};                       // at most 8 history entries
//   m_width.SetValueType(comboEditBox::kindReal);  // in the dialog's constructor or initialisation
//   m_width.SetRange(0.0, 1000.0);
//   m_width.SetPrecision(2);
//   m_width.iniFile = "C:\\QOR\\QOR.INI"; m_width.iniSection = "LINES";  // value and history kept there
//   m_width.SubclassDlgItem(IDC_WIDTH, this);     // sets itself up at once inside a dialog
//
// Checks run on the events the check flags enable (kFilterOn*, kConvertOn*, kReformatOn*). A failed character
// check puts the last text that passed the filter back, a failed conversion the last accepted text; either way
// the edit text is selected and MessageBeep(MB_ICONINFORMATION) sounds. The notifications are passed on to the
// parent as well. Enter runs its add event and checks; when they pass it moves the focus (kFocusOnEnter), when one
// fails the focus stays on the refused text. An Enter that failed or moved the focus does not reach the dialog
// (with `swallowEnter`).
//
// History entries carry the use sequence in the high 16 bits of their item data; the history flags choose the
// events that add (low byte) and delete (second byte) and the order (kOrderMask).
//
// State: SaveState / LoadState keep the value under the given key ("#" and the control identifier by default)
// and the history, oldest first, as a string array under the key followed by "_HST". With `iniFile` and
// `iniSection` set, the set-up loads the history (and the value with `loadValue`) and the window's destruction
// saves both.
//
// Message WM_COMBOEDIT_COMMAND (1025), code in wParam: 0 set up, 1 show the formatted value, 2 destroy the box.
//
// Ownership: the owner of the object (a dialog member, usually) deletes it. A box made by NewSelfOwned owns
// itself instead: it is deleted when its window is destroyed (code 2 included) and nobody else may delete it. A
// derived box made on the heap with the protected constructor's self-owned flag owns itself the same way.
// Code 2 sent to a box that does not own itself destroys its window only.
//
// Not done here: the debugger output of the self-destruction; double-byte characters (the code page has none).
#pragma once

#include "mfc/arrays.h"
#include "mfc/combo_box.h"
#include "mfc/message_map.h"
#include "mfc/string.h"
#include "settings/profile_section.h"
#include "win/messages.h"
#include "win/types.h"

constexpr UINT WM_COMBOEDIT_COMMAND = WM_USER + 1;

enum comboEditCommand : WPARAM {
  comboEditSetUp = 0,    // show the formatted value, then load the state when the INI file and section are set
  comboEditShow = 1,     // show the formatted value
  comboEditDestroy = 2,  // hide and destroy the box
};

class comboEditBox : public CComboBox {
 public:
  enum valueKind : int { kindText = 0, kindInteger = 1, kindReal = 2 };

  // Focus flags: Enter moves the focus to the next control of the enabled classes.
  static constexpr DWORD kFocusOnEnter = 0x01;
  static constexpr DWORD kFocusToEdit = 0x100;
  static constexpr DWORD kFocusToCombo = 0x200;
  static constexpr DWORD kFocusToButton = 0x400;
  static constexpr DWORD kFocusToAny = 0x800;

  // Check flags.
  static constexpr DWORD kFilterOnEdit = 0x1;
  static constexpr DWORD kFilterOnEnter = 0x2;
  static constexpr DWORD kFilterOnKillFocus = 0x4;
  static constexpr DWORD kFilterOnSelect = 0x8;
  static constexpr DWORD kConvertOnEdit = 0x100;
  static constexpr DWORD kConvertOnEnter = 0x200;
  static constexpr DWORD kConvertOnKillFocus = 0x400;
  static constexpr DWORD kConvertOnSelect = 0x800;
  static constexpr DWORD kReformatOnEnter = 0x20000;
  static constexpr DWORD kReformatOnKillFocus = 0x40000;

  // History flags: add events (low byte), delete events (second byte), order (bits 16 to 19).
  static constexpr DWORD kAddOnEnter = 0x01;
  static constexpr DWORD kAddOnKillFocus = 0x02;
  static constexpr DWORD kAddOnSetText = 0x80;
  static constexpr DWORD kDeleteOnDeleteKey = 0x100;
  static constexpr DWORD kOrderMask = 0xF0000;
  static constexpr DWORD kOrderNewestFirst = 0;
  static constexpr DWORD kOrderAscending = 0x10000;  // so is every other order value not listed here
  static constexpr DWORD kOrderDescending = 0x30000;
  static constexpr DWORD kOrderNewestLast = 0x40000;

  explicit comboEditBox(int maximumEntries);
  ~comboEditBox() override = default;
  comboEditBox(const comboEditBox&) = delete;
  comboEditBox& operator=(const comboEditBox&) = delete;

  // A box on the heap that owns itself (see the top of this file).
  static comboEditBox* NewSelfOwned(int maximumEntries);

  // Settings the owner may change at any time.
  DWORD focusFlags = 0x301;
  DWORD checkFlags = 0xE0E09;
  DWORD historyFlags = 0x10183;
  CString iniFile;
  CString iniSection;
  bool swallowEnter = true;  // an Enter whose checks failed, or that moved the focus, does not reach the dialog
  bool loadValue = false;    // the set-up loads the stored value too, not only the history
  DWORD editSelection = 0xFFFF0000;  // CB_SETEDITSEL argument after a failed check

  // ---- typing ----
  // Kind 0, 1 or 2 with its default limits, filter and starting text (the list emptied when there is a window);
  // false and nothing changed for another kind.
  bool SetValueType(int kind);
  int ValueType() const { return kind_ & ~kBusy; }
  // Text kind only: the length limits (a negative minimum is 0, a negative maximum 2147483647, swapped when the
  // minimum is the larger); the current text is cut to the maximum or padded to the minimum with the first
  // character the filter lets through. False, and nothing changed, for another kind or when padding is needed and
  // no character passes the filter.
  bool SetLengthLimits(int minimum, int maximum);
  // An empty filter lets everything through; `forbidden` turns the set into the characters refused.
  bool SetCharFilter(const char* characters, bool forbidden);
  // Value limits of the number kinds (swapped when the minimum is the larger). Integers: the limits are brought
  // into the 32-bit range and to whole numbers inside them. False for the text kind and for limits that are not
  // numbers.
  bool SetRange(double minimum, double maximum);
  // Real kind: digits after the decimal separator (0 to 100).
  bool SetPrecision(int digits);
  // Real kind: trailing zeros of the fraction are kept.
  void SetKeepZeros(bool keep) { keepZeros_ = keep; }
  // Real kind: values are rounded to base + n * step before they are shown (`round` off: shown as they are). A
  // step that is not a positive finite number leaves values unrounded.
  bool SetStep(double step, double base, bool round);
  // Integer kind: the radix of reading and showing (2 to 36).
  bool SetRadix(int radix);

  // ---- value ----
  int IntegerValue() const { return integer_; }
  double RealValue() const { return real_; }
  const CString& CurrentText() const { return currentText_; }
  const CString& LastGoodText() const { return lastGoodText_; }

  // Makes `text` the current and last good text; with a window shows it (busy meanwhile: its notifications are
  // ignored), clears the list selection when asked, and with `add` runs the set-text add event.
  void SetText(const char* text, bool clearSelection, bool add);
  // Text kind only: a text that passes the filter and the length limits becomes the value (SetText).
  bool AddToHistory(const char* text, bool add);
  // The chosen or typed text converted and formatted; false when it does not pass. Without a window: the current
  // value formatted.
  bool CommitText(CString& text);
  // The entry texts, oldest use first, appended.
  void GetHistory(CStringArray& texts);
  // The texts that pass the filter and the conversion, inserted in order (the last is the most recent); `reset`
  // empties the list first.
  void SetHistory(const CStringArray& texts, bool reset);
  // A null name is "#" and the control identifier. SaveState answers whether both writes succeeded.
  bool SaveState(profileSection& section, const char* name, bool saveValue);
  void LoadState(profileSection& section, const char* name, bool loadValue);

  // ---- overridable ----
  virtual CString ValueToText();
  // Checks the text against the kind's limits; with `store` it becomes the value and the current text.
  virtual bool TextToValue(const char* text, bool store);
  // The character filter; a passing text becomes the last good text.
  virtual bool Validate(const char* text);
  // -1, 0 or 1: texts by bytes for kind 0, numbers for kinds 1 and 2 (the value is not touched).
  virtual int Compare(const char* first, const char* second);

  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  // A box that owns itself when `selfOwned` is set (made on the heap, as NewSelfOwned makes one).
  comboEditBox(int maximumEntries, bool selfOwned);

  void PostNcDestroy() override;

  afx_msg BOOL OnEditUpdate();
  afx_msg BOOL OnKillFocusReflect();
  afx_msg BOOL OnSelect();
  afx_msg BOOL OnDropDown();
  afx_msg LRESULT OnComboEditCommand(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

 private:
  static constexpr int kBusy = 0x8000;

  bool Busy() const { return (kind_ & kBusy) != 0; }
  bool IsDropDownList() const;
  CString EditText() const;
  void ShowEditText(const char* text);
  // Puts `text` back, selects it and beeps.
  void Refuse(const char* text);
  bool CheckFilter(DWORD bit, const CString& text);
  bool CheckConversion(DWORD bit, const CString& text);
  bool CheckReformat(DWORD bit);
  // Runs an add or delete event; true when the list changed.
  bool CommitOrDelete(DWORD event);
  void InsertEntry(const CString& text);
  bool MoveFocus(DWORD event);
  // Carries out a WM_COMBOEDIT_COMMAND; answers false for an unknown code. After code 2 the object may be gone.
  bool RunCommand(WPARAM code);
  void SelfDestroy();
  CString StateKey(const char* name) const;
  // The value a text stands for, without touching the box.
  bool ParseInteger(const char* text, int& value) const;
  bool ParseReal(const char* text, double& value) const;

  int kind_ = kindText;
  int useCounter_ = 1;
  int maximumEntries_;
  CString currentText_;
  CString lastGoodText_;
  CString filter_;
  bool forbidden_ = false;
  int minimum_ = 0;
  int maximum_ = 0;
  double realMinimum_ = 0.0;
  double realMaximum_ = 0.0;
  int integer_ = 0;
  int radix_ = 10;
  double real_ = 0.0;
  double roundingBase_ = 0.0;
  double step_ = 1.0;
  int precision_ = 3;
  bool keepZeros_ = false;
  bool roundToStep_ = false;
  bool selfOwned_ = false;
};
