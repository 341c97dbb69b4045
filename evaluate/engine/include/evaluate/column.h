// CQvDatTableColumn: one column of an evaluation table: identity (ID and title), place (order number, enabled),
// header, width and alignment, the kind of data, units and number format, the sum settings and the names that
// group and join columns.
//
// Ownership: a column owns its sub-columns. The three sum lists hold column IDs of the same table; an ID whose
// column no longer exists is skipped where the list is used.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "evaluate/export.h"
#include "evaluate/table_type.h"

class CQvDatItemsEvaluate;
class CQvDatTable;

class QV_EXPORT CQvDatTableColumn {
 public:
  using QvColumnUnit = QvDatTableType::QvColumnUnit;
  using QvColumnType = QvDatTableType::QvColumnType;
  using QvColumnTypeEx = QvDatTableType::QvColumnTypeEx;
  using QvCellType = QvDatTableType::QvCellType;

  CQvDatTableColumn(unsigned int id, unsigned int data);
  // Copies every field; the unit list, the sum lists and deep copies of the sub-columns replace the target's.
  CQvDatTableColumn(const CQvDatTableColumn& other);
  CQvDatTableColumn& operator=(const CQvDatTableColumn& other);
  virtual ~CQvDatTableColumn();
  // Resets the format; the order, title, ID, data, listed flag, sum lists and sub-columns keep their values.
  void SetDefault();

  unsigned int GetColumnID() const { return m_columnID; }

  // The column's record in the evaluation file (see items_evaluate.h for the stream rules).
  static const int m_objFileVersion;  // 8
  [[nodiscard]] bool SaveObj(std::ostream& out) const;
  bool LoadObj(std::istream& in);
  // The column's record in a table template. The sum lists are stored by the titles of their columns in `table`
  // (IDs without a column are left out) and read back as the IDs of the columns with those titles (titles without
  // a column are skipped). False, doing nothing, when the stream cannot be used or the table is null; the reader
  // also when the record ends early.
  static const int m_templateFileVersion;  // 5
  [[nodiscard]] bool SaveTemplate(std::ostream& out, const CQvDatTable* table) const;
  bool LoadTemplate(std::istream& in, const CQvDatTable* table);
  QvColumnUnit GetColumnUnit() const { return m_columnUnit; }
  QvColumnUnit GetColumnBaseUnit() const { return m_columnBaseUnit; }
  void SetColumnBaseUnit(QvColumnUnit unit) { m_columnBaseUnit = unit; }
  // 0 always succeeds and clears the display unit; another unit only when it is in m_units.
  bool SetColumnUnit(QvColumnUnit unit);
  void SetColumnDimDec(unsigned int decimals) { m_columnDimDec = decimals; }
  unsigned int GetColumnDimDec() const { return m_columnDimDec; }
  void SetColumnDimRnd(double step) { m_columnDimRnd = step; }
  double GetColumnDimRnd() const { return m_columnDimRnd; }

  // Units the user may choose; 0 is ignored, a unit already listed is appended again.
  void AddColumnUnits(QvColumnUnit unit);
  int GetColumnUnitsCount() const { return static_cast<int>(m_units.size()); }
  QvColumnUnit GetColumnUnits(int index) const;  // 0 outside the list
  void RemoveAtColumnUnits(int index);
  void RemoveAllColumnUnits() { m_units.clear(); }

  // Sub-columns.
  void AddSubColumn(std::unique_ptr<CQvDatTableColumn> column);
  // Inserts before an index inside the list; otherwise refused: false, and `column` stays the caller's.
  bool InsertAtSubColumn(int index, std::unique_ptr<CQvDatTableColumn>&& column);
  int GetSubColumnCount() const { return static_cast<int>(m_subColumns.size()); }
  CQvDatTableColumn* GetSubColumn(int index) const;
  void SwitchSubColumn(int a, int b);
  void RemoveAtSubColumn(int index);
  void RemoveAllSubColumn() { m_subColumns.clear(); }

  bool isGenerateSumTab() const { return !m_sumGroupBy.empty() || !m_sumShown.empty() || !m_sumAdded.empty(); }

  // Nearest integer; a value halfway between two goes down (2.5 gives 2, -2.5 gives -3).
  static double round(double value);
  // The value rounded to the step and the decimals, with the evaluation's decimal separator, trailing zeros cut on
  // request.
  std::string doubleToStrAndRound(const CQvDatItemsEvaluate* evaluate, double value, bool cutZeros) const;
  // The same with '.' and no zeros cut; the evaluation is not read.
  std::string doubleToStrAndRoundNoSep(const CQvDatItemsEvaluate* evaluate, double value) const;

  // Sums of the column over the table's items: reals (items of kind -100 left out), integers (all items).
  bool getSumColumn(const CQvDatTable* table, double percent, bool displayUnit, double& sum) const;
  bool getSumColumnInt(const CQvDatTable* table, int& sum) const;
  // Appends " [unit]" to the caption of a real column with a display unit.
  void addUnitStrToColumn();
  // Moves the unit that all items' texts of this column share into the caption.
  void unitFromCellToColumn(CQvDatTable* table);
  // Takes the format of a template column of the same title.
  void SetFromTemplate(const CQvDatTableColumn* templ);
  // Builds the column's sum table from `source` into `result` (rows grouped by m_sumGroupBy).
  bool generateTableSum(const CQvDatTable* source, double percent, CQvDatTable& result) const;

  int m_order = -1;
  bool m_enabled = true;
  std::string m_title;
  std::string m_caption;
  bool m_widthSet = false;
  double m_width = 20.0;
  QvCellType m_cellType = QvDatTableType::cellText;
  bool m_sum = false;
  std::string m_sumRowLabel;
  std::vector<unsigned int> m_sumGroupBy;
  std::vector<unsigned int> m_sumShown;
  std::vector<unsigned int> m_sumAdded;
  QvColumnType m_columnType = QvDatTableType::colDefault;
  QvColumnTypeEx m_columnTypeEx = QvDatTableType::colExDefault;
  std::string m_groupName;
  std::string m_mergeName;
  bool m_unitFromCell = false;
  int m_alignment = 0;
  unsigned int m_mergeLeaderID = 0;
  bool m_listed = true;
  bool m_noTemplate = false;
  unsigned int m_columnID;
  unsigned int m_data;
  std::vector<QvColumnUnit> m_units;
  QvColumnUnit m_columnUnit = QvDatTableType::unitNone;
  QvColumnUnit m_columnBaseUnit = QvDatTableType::unitNone;
  unsigned int m_columnDimDec = 2;
  double m_columnDimRnd = 0.0;
  std::vector<std::unique_ptr<CQvDatTableColumn>> m_subColumns;
};
