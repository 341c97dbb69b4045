// RouteNumberCombo: the editable combo box of the route module's value fields. It filters what is typed by the
// kind of value it holds, turns a decimal comma into a point, formats numbers with a fixed count of decimals, keeps a
// history in [ROUTEV] of "QOR.INI" in ascending numeric order, deletes a history entry with Delete while its list is
// dropped, turns Enter into Tab, and hands its value on when it loses the focus.
//
// Value kinds (they select the key filter and the receiver, route/route_value_targets.h):
//   0, 1, 2 diameter, width, height      decimal   the route dialog (parent of the parent), or the route editor
//                                                   (parent) in EditorMode
//   6 divide value, 7 application layer  decimal / name   the route dialog (parent)
//   8 to 12, 14 to 17 page values        decimal   the route dialog (parent of the parent)
//   24 label prefix                      free text the description dialog (parent)
// Other kinds take digits only and hand nothing on.
//
// Keys: characters are filtered on WM_CHAR (decimal kinds: a comma becomes a point, a second point beeps, a minus is
// swallowed silently; the name kind refuses < > / \ " : ? * | , ` = with a beep); Enter, Delete, Backspace and the
// arrows are handled on WM_KEYDOWN. A character the box takes (codes 32 to 254) sets Changed while the text is
// shorter than MaxLength; a full text takes one only over a selection.
//
// History: keys KeyPrefix + 1 .. HistoryCount ("%s%d"; the prefix already carries the route kind's suffix), read
// when attached (equal values are not merged; a number whose formatted text is longer than MaxLength is passed
// over, as it would be read back cut), written from the top when the window is destroyed, empty texts
// filling the spare keys. On focus loss a changed text that is not listed is inserted in numeric order, and the
// count grows to the entries, so nothing inserted is lost. The no-choice text (string resource 17) is never
// reformatted.
#pragma once

#include <string>
#include <vector>

#include "mfc/combo_box.h"
#include "mfc/message_map.h"
#include "mfc/string.h"

class RouteNumberCombo : public CComboBox {
 public:
  RouteNumberCombo(int valueKind, int precision);

  // Keeps the file (copied), the key prefix and the count, and loads the history.
  void AttachHistory(const char* file, const char* prefix, int count);
  // The history's values, keys KeyPrefix + 1 .. KeyPrefix + HistoryCount of section ROUTEV, each read and written
  // in one go; a decimal box leaves out a remembered value that is no number a drawing can hold.
  void LoadHistory();
  void SaveHistory();
  // With Precision 0, 1 or 2 the number written with that many decimals; the no-choice text and other precisions
  // leave the text.
  void FormatValue(CString& text, double number) const;
  // Where a value goes in the ascending list: before the first entry above it whose predecessor is below it; the
  // end when there is none.
  int FindInsertIndex(double number) const;
  // The edit field of a drop-down box; null for other styles.
  HWND GetEditChild() const;
  // Whether the box holds decimal numbers (sizes, velocity, air data, division, losses' values), whose remembered
  // values are read as numbers.
  bool IsDecimalKind() const;

  BOOL PreTranslateMessage(MSG* pMsg) override;

  int Precision;
  int MaxLength = 255;
  int ValueKind;
  int EditorMode = 0;
  int Changed = 0;
  int HistoryCount = 0;
  std::string IniFile;  // empty: no history
  CString KeyPrefix;
  CString NoChoiceText;

 protected:
  afx_msg void OnKillFocus();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  bool IsDropDown() const;
  // The length test: TRUE swallows the character.
  BOOL TakeCharacter(MSG* pMsg);
  void InsertInOrder(const CString& text);
  void HandOn(const CString& text);
  std::vector<std::string> HistoryKeys() const;
};
