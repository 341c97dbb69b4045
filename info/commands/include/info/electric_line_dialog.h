// CQorLin2Dlg: the line-description dialog of discipline E (template 3002). An electric line carries a table: each
// row names a line item of "QOR_LIN.DAT" (info/line_data.h, section "MODULE_E") with its values, and equal rows are
// entered once with a count. The dialog edits the table as a list of entries (list box 1000, its strings the entry
// numbers), plus the height, the insulation and, for items edited without geometry (type 197), one more length; on
// OK it replaces the item data with a "QOR_DATA" chain whose first string is the table marker "E@<rows>x10",
// followed by ten strings per row.
//
// The caller sets the line layer, the item data (its own chain, replaced or emptied here), the total length, the
// no-geometry flag and the let-layer switch (QOR.INI "DESC" "LET_LAYER"), runs the dialog modally and reads the
// switch back: a table of one entry of count 1 switches it off (its line goes on the row's layer). The application
// object gives the discipline and receives the layer of the lines (its short text).
//
// Counts are whole numbers from 1 to kMaxCount, and all entries' counts together stay within kMaxCount: a count
// that is empty, 0 or beyond gives way to the one the box had before, and no entry is added beyond it.
//
// Kept in QOR.INI: the boxes' histories in section "LIN2" (written when the windows are destroyed, however the
// dialog ended), the underline history (as the line dialogs keep it, info/line_desc_dialog.h) and the last values
// (section "PROP_LIN_E_LASTS", "VAL1" .. "VAL8", "VAL10", "VAL11"), both by OK; in the registry under the module's
// root + "CQorLin2Dlg", "ComboNumber" and "ComboHeight" (at most 4 entries each), when the dialog is destroyed.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/number_combo.h"
#include "controls/reg_history_combo.h"
#include "host_api/resbuf_chain.h"
#include "info/line_desc_dialog.h"
#include "mfc/list_box.h"
#include "mfc/string.h"

// One entry of the table: an item row (by its position in the item box) with its count and values 2 to 8 (value 3
// is the material, value 4 the dimension) and the underline description. An entry read from a line keeps the row's
// ID and item text as the line held them, and the item position they gave (-1: an item the box lacks): while the
// entry's item stays that one, they are written back as read; an item chosen anew writes its line data row's ID and
// the item box's text.
struct CableTableEntry {
  static constexpr std::size_t kCountLength = 15;
  static constexpr std::size_t kValueLength = 14;       // values 2 to 7
  static constexpr std::size_t kLongValueLength = 126;  // value 8
  static constexpr std::size_t kUnderlineLength = 127;

  int itemPosition = 0;
  std::string count = "1";
  std::array<std::string, 7> values;  // values 2 to 8
  std::string underline;
  std::string readId, readName;
  int readPosition = -2;  // -2: not read from a line

  // Value n (2 to 8) cut to what its field holds.
  void SetValue(int n, const std::string& text);
  // The most characters value n (2 to 8) holds.
  static std::size_t ValueLength(int n) { return n == 8 ? kLongValueLength : kValueLength; }
  // The same item and values, letter for letter (rows that differ in case stay apart, so that each is written back
  // as read); the count is not compared.
  bool SameRowAs(const CableTableEntry& other) const;
  // Whether the entry's item is the one it was read with.
  bool KeepsReadItem() const { return readPosition != -2 && itemPosition == readPosition; }
};

// What keeps a line's cable table from being read whole: the line would lose what the dialog cannot hold were it
// written back, so it is told and left as it is.
enum class CableTableFault {
  kNone,
  kMarker,  // the marker gives no rows and columns as "<rows>x<columns>" ("E@3X10", "E@3x1O")
  kShort,   // fewer strings follow the marker than it announces
  kWide,    // more columns than the ten the dialog holds
  kLong,    // a value longer than its field holds
};

// A line's cable table as read: its entries, or why it cannot be read whole (then no entries), with its marker.
struct CableTableRead {
  std::vector<std::unique_ptr<CableTableEntry>> entries;
  CableTableFault fault = CableTableFault::kNone;
  std::string marker;  // the first string of the item data, as the line holds it; "" without one
};

// The entries of the table an electric line's item data holds: after the "QOR_DATA" name, its first string the marker
// "E@<rows>x<columns>" (host_api/item_data_nodes.h; another first letter is no table), then the rows' strings, `columns` a row (column 0 the ID and
// column 1 the item's text, kept as read, the text's position found by `itemPosition` in the item box: -1 when it is
// not there; columns 2 to 8 the values, 9 the underline), up to the next application name. A row equal to the
// entry before it adds one to that entry's count (up to `maxCount`). None without the marker, or with a fault.
CableTableRead ReadCableTable(const resbuf_16* itemData, const std::function<int(const char*)>& itemPosition,
                          long maxCount);

class CQorLin2Dlg : public CLineDescDlg {
  DECLARE_DYNAMIC(CQorLin2Dlg)

 public:
  static constexpr UINT kTemplateId = 3002;
  static constexpr int kHelpButton = 9;
  static constexpr int kEntryList = 1000;
  static constexpr int kValue9Box = 1026;
  static constexpr int kLengthDisplay = 1035;
  static constexpr int kUpButton = 1049;
  static constexpr int kDownButton = 1050;
  static constexpr int kInsulationBox = 1051;
  static constexpr int kValue6Box = 1052;
  static constexpr int kValue5Box = 1053;
  static constexpr int kDimensionBox = 1054;
  static constexpr int kMaterialBox = 1055;
  static constexpr int kValue2Box = 1056;
  static constexpr int kCountBox = 1057;
  static constexpr int kItemBox = 1058;
  static constexpr int kAddButton = 1066;
  static constexpr int kUnderlineBox = 3013;
  static constexpr int kRemoveButton = 3014;
  static constexpr int kValue7Box = 3016;
  static constexpr int kValue8Box = 3018;
  static constexpr int kHeightBox = 3024;
  static constexpr DWORD kDialogContext = 300;
  static constexpr int kMaxCount = 9999;

  explicit CQorLin2Dlg(CWnd* parent = nullptr);

  bool m_noGeometry = false;
  int m_current = -1;
  int m_letLayer = 0;
  CListBox m_entryList;
  NumberCombo m_value9Box;
  NumberCombo m_insulationBox;
  NumberCombo m_value8Box;
  NumberCombo m_value7Box;
  NumberCombo m_value6Box;
  NumberCombo m_value5Box;
  NumberCombo m_dimensionBox;
  NumberCombo m_materialBox;
  NumberCombo m_value2Box;
  NumberCombo m_itemBox;
  RegHistoryCombo m_countBox{0, RegHistoryCombo::inputDigits};
  bool m_loadedFromData = false;
  bool m_built = false;  // output: OK built the item data
  // The item data's table could not be read whole: OK leaves the item data as it is (the command tells it and does
  // not open the dialog for such a line).
  CableTableFault m_tableFault = CableTableFault::kNone;
  // The line's length as stored, and what its box showed of it; empty when the line had none.
  std::string m_lengthAsRead;
  std::string m_lengthShown;
  CString m_lastValuesSection{"PROP_LIN_E_LASTS"};
  CString m_rememberedCount;
  // The entries in list order (the list box shows their numbers).
  std::vector<std::unique_ptr<CableTableEntry>> m_entries;

  void AddEntry();
  void RemoveEntry();
  void MoveEntry(int step);
  void SelectEntry();
  // Fills the material and dimension boxes from the chosen row unless `keepValues`; the row number, -1 for none.
  int OnItemChange(int keepValues);
  void OnMaterialChange();
  // The table of the item data as entries; false without item data.
  bool LoadFromItemData();
  void BuildItemData();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnDestroy();
  afx_msg void OnEntrySelChange();
  afx_msg void OnAddButton();
  afx_msg void OnRemoveButton();
  afx_msg void OnUpButton();
  afx_msg void OnDownButton();
  afx_msg void OnItemSelChange();
  afx_msg void OnMaterialSelChange();
  afx_msg void OnCountSetFocus();
  afx_msg void OnCountKillFocus();

  DECLARE_MESSAGE_MAP()

 private:
  void LoadHistories();
  void StoreEntry(int index);
  void ShowEntry(int index);
  void ClearEntryBoxes();
  void UpdateButtons();
  void CheckCount();
  // The values the dialog remembers for its next run ("VAL1".."VAL11" of m_lastValuesSection).
  void SaveLastValues();
  void RememberValue(const char* key, const std::string& value) const;
  void ReadLastValues(CableTableEntry& entry);
  // The sum of the entries' counts, leaving out the entry at `except`.
  long CountSum(int except) const;
  // The boxes of values 2 to 8, in order.
  std::array<NumberCombo*, 7> ValueBoxes();
  std::string LastValue(const char* key, const char* fallback, std::size_t limit) const;
};
