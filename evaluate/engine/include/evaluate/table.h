// CQvDatTable: one table of an evaluation: an ordered set of columns, an ordered set of items (rows), chart records,
// a sort order and the table's settings (filter, separator of joined texts, pipeline switches).
//
// Ownership: the table owns every column, item and chart in its lists. The adding operations take a
// std::unique_ptr; an object they refuse stays with the caller (the pointer passed is left as it was). Column IDs
// are unique within a table and never 0 (0 stands for no column in every lookup and result); IDs above 5000 are
// those of user columns.
//
// Threads: a table is used by one thread at a time. Sorting keeps its context (table and sequence switch) per call,
// so two threads may sort two copies at the same time.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "evaluate/chart.h"
#include "evaluate/column.h"
#include "evaluate/export.h"
#include "evaluate/item.h"
#include "evaluate/last_temp.h"
#include "evaluate/sort.h"
#include "evaluate/table_type.h"

class CQvDatItemsEvaluate;
namespace qor::evaluate {
class MergingFill;
}

class QV_EXPORT CQvDatTable {
 public:
  using QvItemsEvaluateType = QvDatTableType::QvItemsEvaluateType;
  using QvColumnType = QvDatTableType::QvColumnType;
  using QvColumnTypeEx = QvDatTableType::QvColumnTypeEx;
  using QvCharCaseType = QvDatTableType::QvCharCaseType;

  static constexpr unsigned int kFirstUserColumnID = 5001;

  CQvDatTable();
  explicit CQvDatTable(const char* name);
  CQvDatTable(const CQvDatTable& other);
  CQvDatTable& operator=(const CQvDatTable& other);
  virtual ~CQvDatTable();
  // Resets the settings; names, template path, sequence index, modified flag, sort column and lists stay.
  void SetDefault();
  void SetTabOnlyFrom(const CQvDatTable* other);

  // Access and lookups; null or 0 when nothing is found.
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  int GetChartCount() const { return static_cast<int>(m_charts.size()); }
  CQvDatTableColumn* GetColumn(int index) const;
  CQvDatTableItem* GetItem(int index) const;
  CQvDatChart* GetChart(int index) const;
  int GetEnabledColumnCount() const;
  CQvDatTableColumn* GetPtrFromColumnID(unsigned int id) const;
  unsigned int GetColumnIDFromPtr(const CQvDatTableColumn* column) const;
  CQvDatTableColumn* GetPtrFromColumnOrder(int order) const;
  CQvDatTableColumn* GetPtrFromStrTitle(const char* title) const;
  unsigned int GetColumnIDFromStrTitle(const char* title) const;
  CQvDatTableColumn* GetPtrFromColumnType(QvColumnType type) const;
  CQvDatTableColumn* GetPtrFromColumnTypeEx(QvColumnTypeEx type) const;
  unsigned int GetColumnIDFromTableTypeEx(QvColumnTypeEx type) const;
  bool isUpCellExist(unsigned int columnID, const CQvDatTableItem* item) const;

  // Counts by evaluation type: items, or the direct sub-items of every item, or all output rows.
  int GetAllItemCount_QOR() const { return GetItemCount(); }
  int GetAllItemCount_Bubble() const { return GetItemCount(); }
  int GetAllItemCount_Blocks() const { return GetItemCount(); }
  int GetAllItemCount_2dConcrete() const { return GetItemCount(); }
  int GetAllItemCount_Room() const { return SubItemCount(); }
  int GetAllItemCount_Ceiling() const { return SubItemCount(); }
  int GetAllItemCount_Facing() const { return SubItemCount(); }
  int GetAllItemCount_FloorStruct() const { return SubItemCount(); }
  int GetAllItemCount_Lintel() const { return SubItemCount(); }
  int GetAllItemCount_MarkerPoints() const { return SubItemCount(); }
  int GetAllItemCount();

  // Column IDs, order numbers and the sort column.
  unsigned int GenerateNewColumnID(bool user) const;
  void checkColumnsOrder();
  void SortTableColumnsByOrder();
  void SetSortByColumnID(unsigned int id);
  unsigned int GetSortByColumnID();

  // The table's record in the evaluation file (see items_evaluate.h for the stream rules). The reader replaces the
  // columns and items and appends the charts it reads.
  static const int m_objFileVersion;  // 14
  [[nodiscard]] bool SaveObj(std::ostream& out) const;
  bool LoadObj(std::istream& in);

  // Table templates ("ttab"): the column setup, sort order, filter and switches of a table of the same name.
  // The stream reader returns false, and changes nothing, for a stream it cannot use, a record that is not a
  // template, a template of another table and a template that ends early; otherwise it applies the template:
  // columns named in it are set up and ordered as there, the others are marked m_noTemplate and stay shown or hidden
  // as they were (new to the template, not hidden by the user), after the template's; a user column ("Title$$")
  // missing here is created. The path reader returns false, and changes nothing, when the file
  // cannot be read or holds no template the stream reader takes; the path writer replaces the file atomically
  // (false, with the old file intact, when it cannot be written).
  static const int m_templateFileVersion;  // 12
  [[nodiscard]] bool SaveTemplate(std::ostream& out) const;
  bool LoadTemplate(std::istream& in);
  [[nodiscard]] bool SaveTemplate(const char* path) const;
  bool LoadTemplate(const char* path);
  // The last template: `dir` + "Template" + (`name`, or m_name when it is empty) + "\TemplateLast.ttab", written
  // when m_templateModified is set and deleted otherwise; read back it sets m_templateModified. False for a null
  // folder, and when the file cannot be written (or deleted). A last template there that cannot be used (the path
  // reader's false) leaves the table as it is, and its path goes to `unusable` (when given) for the caller to tell.
  [[nodiscard]] bool SaveTemplateLast(const char* dir, const char* name);
  bool LoadTemplateLast(const char* dir, const char* name, std::string* unusable = nullptr);
  // The initial template: the key "template" of the section (`name`, or m_name) in
  // `dir` + "Template	emplateInital.ini" holds the masked template path, beside the recent templates. Tables
  // without columns do nothing. False for a null folder, and when a value was not written (the others are). A
  // template named there that cannot be used (the path reader's false) is not taken: the table keeps its setup and
  // its m_templatePath, and the path goes to `unusable` (when given) for the caller to tell.
  [[nodiscard]] bool SaveInitalTemplate(const char* dir, const char* name) const;
  bool LoadInitalTemplate(const char* dir, const char* name, std::string* unusable = nullptr);

  // Templates applied in memory.
  bool SetTemplateFrom(const CQvDatTable* templ);
  void SetEnableColumnWithoutTemplate(const CQvDatItemsEvaluate* evaluate);
  void SetEnableColumnWithoutTemplateBubble();
  void SetEnableColumnWithoutTemplateBlocks();

  // Lintel filter keys: "QV_LINTEL_STEEL" and "QV_LINTEL_STEEL_C" 1, "QV_LINTEL_PREFA" 2, "QV_LINTEL_STRU" 3,
  // anything else -1.
  static int GetLintelFilterNum(const char* key);
  // The key by which the sub-items of this table are filtered when evaluations of `type` are joined: the lintel
  // filter number for lintels, the kind filter (the ceiling sub-items' kind, 100 to 102) for the ceiling types, -1
  // for the others.
  int GetSubItemFilterKey(QvItemsEvaluateType type) const;
  // Template paths below `folder` are kept as "?" and the rest of the path.
  static std::string convertPathFullToMask(const char* path, const char* folder);
  static std::string convertPathMaskToFull(const char* path, const char* folder);

  // Adding, inserting, removing and exchanging. The column operations refuse null, ID 0 and an ID the table has
  // (with a message) and an index outside the list (silently).
  bool AddColumn(std::unique_ptr<CQvDatTableColumn>&& column);
  bool AddColumnNoOrder(std::unique_ptr<CQvDatTableColumn>&& column);
  bool InsertAtColumn(int index, std::unique_ptr<CQvDatTableColumn>&& column);
  void AddItem(std::unique_ptr<CQvDatTableItem> item);
  void AddChart(std::unique_ptr<CQvDatChart> chart);
  bool InsertAtItem(int index, std::unique_ptr<CQvDatTableItem>&& item);
  bool InsertAtChart(int index, std::unique_ptr<CQvDatChart>&& chart);
  void RemoveAtColumn(int index);
  void RemoveAtItem(int index);
  void RemoveAtChart(int index);
  void RemoveAllColumn() { m_columns.clear(); }
  void RemoveAllItem() { m_items.clear(); }
  void RemoveAllChart() { m_charts.clear(); }
  void SwitchColumn(int a, int b);
  void SwitchItem(int a, int b);
  void SwitchChart(int a, int b);

  // User columns (type 10). AddUserColumn gives the column of that title when there is one; otherwise it makes a
  // user column, except for an empty title or one ending in "$$" (the mark of a user column in a template): null.
  CQvDatTableColumn* AddUserColumn(const char* title);
  std::string GetNewUserColumnName() const;
  void RemoveUserColumn(const CQvDatTableColumn* column);

  // Copying and adding tables.
  CQvDatTable CopyItemsFilter(const CQvDatTable& source, unsigned int columnID, const char* mask, int mode,
                              QvItemsEvaluateType type, int key);
  bool Increment(const CQvDatTable* other);
  bool Increment(const CQvDatTable* other, unsigned int columnID, const char* mask, int mode,
                 QvItemsEvaluateType type, int key);
  // A copy of every column of the other table whose title this one lacks, as the joins match columns: under its own
  // ID, or a new one where this table has that ID (the same ID may name another key in another evaluation).
  bool AddColumnsFrom(const CQvDatTable* other);
  void createSimpleTableFrom(const CQvDatTable& source);
  void generateSimpleItems(CQvDatSimpleRows* rows) const;
  void createSimpleTableFromEx(CQvDatSimpleRows* rows);

  // Pipeline steps.
  void CalculateLenAdditional(double percent);
  void CalculateAllSummationCells();
  void setCharCaseTypeData(QvCharCaseType type);
  void SetIndexSequenceTab(int index);
  void MergeItems(bool keepDirectApart);
  void MergeItems_direct();
  void MergeItemsQorPipelineSquare();
  void MergeItemsQorPipelineCircular();
  void MergeItemsLintel();
  void MergeItemsFacing();
  void MergeItemsCeiling();
  void MergeItemsBlocks();
  void MergeItemsFloorStruct();
  void MergeItemsMarkerPoints() { MergeItemsFloorStruct(); }
  void MergeItems2dConcrete();
  void MergeItemsBubble();
  void AssociateBubleItemsLR();
  bool AssociateBubleItemsLR(CQvDatTableItem* left, CQvDatTableItem* right);
  void MergeColumns();
  void MergeColumns_old();
  void approximationGroupColumns();
  void addUnitStrToColumn();
  void unitFromCellToColumn();
  void HideEmptyColumns();
  void SetCoordinateMultiply();

  // Sorting. The comparisons take their context (table and sequence switch) from the call; -1 when a comes first,
  // 1 when b does, 0 when neither. Every comparison is a strict weak ordering: cells of different value types are
  // ordered by type (reals, then texts and cells without a value, then integers), a missing cell comes before a
  // present one.
  static int compareTableItems(const CQvDatTableItem* a, const CQvDatTableItem* b, const CQvDatTable* table,
                               bool bySequence);
  static bool CQvDatTableCompare(const CQvDatTableItem* a, const CQvDatTableItem* b, const CQvDatTable* table,
                                 bool bySequence);
  static int CompareCells(const CQvDatTableCell* a, const CQvDatTableCell* b, bool split);
  static int CompareStrings(const char* a, const char* b, bool split);
  static bool StringIsNum(const char* text);
  // Sorts the items, then the sub-items of every item, recursively; equal items keep their order.
  void SortTableItems(bool bySequence);

  std::string m_name;
  std::string m_title;
  std::string m_templatePath;
  CQvDatLastTemp m_lastTemp;  // recently used templates
  int m_indexSequenceTab = 0;
  bool m_mergeByLeader = false;
  bool m_optionFlag = true;
  int m_filterMode = 0;
  std::string m_filterMask = "*";
  std::string m_lintelFilter;
  int m_kindFilter = 0;
  bool m_filterBlockAttrib = false;
  std::string m_separator = ", ";
  bool m_joinBySpace = false;
  bool m_templateModified = false;
  CQvDatSort m_sort;
  bool m_enableByContent = false;
  bool m_hideEmptyColumns = false;
  bool m_coordinateMultiply = false;
  int m_tableKind = 0;  // 0 ordinary, 1 rectangular ducts, 2 circular ducts, 20 and 21 a unit row
  std::vector<std::unique_ptr<CQvDatTableColumn>> m_columns;
  std::vector<std::unique_ptr<CQvDatTableItem>> m_items;
  std::vector<std::unique_ptr<CQvDatChart>> m_charts;
  unsigned int m_sortByColumnID = 0;

 private:
  friend class qor::evaluate::MergingFill;
  int SubItemCount() const;
  void CopySettingsFrom(const CQvDatTable& other);
  bool AcceptColumn(const CQvDatTableColumn* column) const;
  template <class Compare, class Merge, class Rule>
  void MergeWalk(Compare compare, Merge merge, Rule rule);
  void SplitBubbleFloors();

  // The items came through the building-services merges already, merged as they were copied into the merged
  // evaluation (MergingFill): MergeItems and MergeItems_direct leave them. Copied with the table.
  bool m_itemsMerged = false;
};
