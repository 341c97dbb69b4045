// CQvDatTableItem: one row of an evaluation table, with its cells and the sub-items (rows of the same class) that
// hang below it.
//
// Ownership: an item owns its cells and its sub-items; adding one hands it over (the functions take a
// std::unique_ptr; an insertion that is refused leaves the pointer with the caller). Deleting an item deletes its
// whole subtree. A cell's column is identified by its column ID alone; every lookup by ID takes the first cell with
// that ID. Indexes outside a list and null arguments are ignored, or give null, false or an empty text.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "evaluate/cell.h"
#include "evaluate/export.h"
#include "evaluate/table_type.h"
#include "mfc/arrays.h"

class CQvDatTable;
class CQvDatTableColumn;

// A flat row: copies of the cells of one output row. Whoever holds the list owns the rows and their cells.
using CQvDatSimpleRow = std::vector<std::unique_ptr<CQvDatTableCell>>;
using CQvDatSimpleRows = std::vector<CQvDatSimpleRow>;

class QV_EXPORT CQvDatTableItem {
 public:
  using QvItemsEvaluateType = QvDatTableType::QvItemsEvaluateType;
  using QvCharCaseType = QvDatTableType::QvCharCaseType;
  using ItemArray = CArray<CQvDatTableItem*, CQvDatTableItem*>;
  using CellArray = CArray<CQvDatTableCell*, CQvDatTableCell*>;
  using ColumnArray = CArray<CQvDatTableColumn*, CQvDatTableColumn*>;

  // Kind codes with a fixed meaning in the engine.
  static constexpr int kKindDirect = 387;     // directly entered building-services item
  static constexpr int kKindLast = -100;      // sorted last, left out of the column sums

  CQvDatTableItem() = default;
  // Deep copies of the cells and sub-items, and the five scalar fields.
  CQvDatTableItem(const CQvDatTableItem& other);
  CQvDatTableItem& operator=(const CQvDatTableItem& other);
  virtual ~CQvDatTableItem();
  void SetDefault() {}

  // The item's record in the evaluation file (see items_evaluate.h for the stream rules).
  static const int m_objFileVersion;  // 4
  [[nodiscard]] bool SaveObj(std::ostream& out) const;
  bool LoadObj(std::istream& in);

  // Cells.
  int GetCellCount() const { return static_cast<int>(m_cells.size()); }
  CQvDatTableCell* GetCell(int index) const;
  CQvDatTableCell* GetCellFromID(unsigned int columnID) const;
  CQvDatTableCell* GetPtrCellFromColumnID(unsigned int columnID) const;
  bool isColumnAdded(unsigned int columnID) const;
  // The cell of the table's column with that title.
  CQvDatTableCell* GetPtrCellFromStrTitle(const CQvDatTable* table, const char* title) const;
  void AddCell(std::unique_ptr<CQvDatTableCell> cell);
  // Inserts before `index` (0 <= index < count); otherwise refused: false, and `cell` stays the caller's.
  bool InsertAtCell(int index, std::unique_ptr<CQvDatTableCell>&& cell);
  void RemoveAtCell(int index);
  void RemoveAtCell(const CQvDatTableCell* cell);
  void RemoveAllCell() { m_cells.clear(); }
  // Removes the first cell of the column here and in every sub-item, recursively.
  void removeColumnCell(unsigned int columnID);
  // Appends a cell of the column's value type for every column of the table that the item has no cell for.
  void GenerateAllColumnCell(const CQvDatTable* table);
  // The same, only for columns that some other item of the table has a cell for.
  void GenerateAllColumnCell2(const CQvDatTable* table);

  // Sub-items.
  int GetSubItemCount() const { return static_cast<int>(m_subItems.size()); }
  CQvDatTableItem* GetSubItem(int index) const;
  void AddSubItem(std::unique_ptr<CQvDatTableItem> item);
  bool InsertAtSubItem(int index, std::unique_ptr<CQvDatTableItem>&& item);
  void RemoveAtSubItem(int index);
  void RemoveAllSubItem() { m_subItems.clear(); }
  void SwitchSubItem(int a, int b);
  // The number of leaves below the item: 1 without sub-items.
  int GetAllSubItemCount() const;

  // Queries over the subtree, by column ID.
  bool isSubItemsExist(unsigned int columnID) const;
  bool isExistColumnID(unsigned int columnID) const;
  bool IsColumnEmpty(unsigned int columnID) const;
  // The topmost cell of the column on every branch, with the item that holds it.
  void GetCellAndSubItemFromID(unsigned int columnID, ItemArray& items, CellArray& cells);
  // Whether `searched` or an item on the path from this one down to it has a cell of the column; `found` is 1 when
  // `searched` lies in the subtree, 0 when not, -1 for null.
  bool isUpCellExist(unsigned int columnID, const CQvDatTableItem* searched, int& found) const;

  // Sums of a column over the item and its sub-items (sum rows).
  bool getSumColumn(const CQvDatTable* table, const CQvDatTableColumn* column, double percent, bool displayUnit,
                    double& sum) const;
  bool getSumColumnInt(const CQvDatTable* table, const CQvDatTableColumn* column, int& sum) const;

  // Pipeline steps.
  void CalculateLenAdditional(double percent);
  void CalculateAllSummationCells();
  void SetIndexSequenceTab(int index);
  // Sorts the sub-items by the table's sort levels and the sequence switch of this sort call, recursively.
  void SortTableSubItems(const CQvDatTable* table, bool bySequence);
  void SetCoordinateMultiply(unsigned int columnA, unsigned int columnB);
  void setCharCaseTypeData(const CQvDatTable* table, QvCharCaseType type);

  // Texts.
  std::string GetFloorStr(const CQvDatTable* table) const;
  // The unit of the item's cell of the column, or the unit common to all its sub-items; empty otherwise.
  void getUnitFromCell(unsigned int columnID, std::string& unit) const;
  void removeUnitFromCell(unsigned int columnID, const char* unit);

  // Flat rows: one row of cell copies per leaf, followed by the cells of its parents up to this item.
  void generateSimpleItems(CQvDatSimpleRows& rows) const;
  static void removeSimpleItemsArray(CQvDatSimpleRows* rows);

  // Comparison and merging of two items of one table. Each takes the other item and the table; false when either
  // is null or the other item is this item.
  bool isDirectItemQor() const { return m_kind == kKindDirect; }
  bool CompareItem(const CQvDatTableItem* other, const CQvDatTable* table) const;
  bool MergeItems(const CQvDatTableItem* other, const CQvDatTable* table);
  bool CompareItem_direct(const CQvDatTableItem* other, const CQvDatTable* table) const;
  bool MergeItems_direct(CQvDatTableItem* other, const CQvDatTable* table);
  bool CompareItemQorPipelineSquare(const CQvDatTableItem* other, const CQvDatTable* table) const;
  bool MergeItemsQorPipelineSquare(const CQvDatTableItem* other, const CQvDatTable* table);
  bool CompareItemQorPipelineCircular(const CQvDatTableItem* other, const CQvDatTable* table) const;
  bool MergeItemsQorPipelineCircular(const CQvDatTableItem* other, const CQvDatTable* table);
  bool CompareItemNoSub(const CQvDatTableItem* other, const CQvDatTable* table) const;
  bool MergeItemsBlocks(const CQvDatTableItem* other, const CQvDatTable* table);
  // Absorbs the other item's sub-items floor by floor; absorbed sub-items leave the other item.
  bool MergeItemsFloorStruct(CQvDatTableItem* other, const CQvDatTable* table);
  bool MergeItemsMarkerPoints(CQvDatTableItem* other, const CQvDatTable* table);
  bool MergeItemsFloorStructSub(const CQvDatTableItem* other);
  bool CompareItemBubbleF(const CQvDatTableItem* other, const CQvDatTable* table) const;
  bool MergeItemsBubble(const CQvDatTableItem* other, const CQvDatTable* table);
  bool CompareItemBubbleFC(const CQvDatTableItem* other, const CQvDatTable* table) const;
  bool MergeItemsBubbleFC(const CQvDatTableItem* other, const CQvDatTable* table);
  bool CompareItemLintelF(const CQvDatTableItem* other, const CQvDatTable* table) const;
  bool MergeItemsLintelF(const CQvDatTableItem* other, const CQvDatTable* table);
  bool CompareItemLintelS(const CQvDatTableItem* other, const CQvDatTable* table) const;
  bool MergeItemsLintelS(const CQvDatTableItem* other, const CQvDatTable* table);
  void MergeItemsLintel(const CQvDatTable* table);
  bool CompareItemFacingF(const CQvDatTableItem* other, const CQvDatTable* table) const;
  bool MergeItemsFacingF(const CQvDatTableItem* other, const CQvDatTable* table);
  bool CompareItemFacingS(const CQvDatTableItem* other, const CQvDatTable* table) const;
  bool MergeItemsFacingS(const CQvDatTableItem* other, const CQvDatTable* table);
  void MergeItemsFacing(const CQvDatTable* table);
  bool CompareItemCeilingF(const CQvDatTableItem* other, const CQvDatTable* table) const;
  bool MergeItemsCeilingF(const CQvDatTableItem* other, const CQvDatTable* table);
  bool CompareItemCeilingS(const CQvDatTableItem* other, const CQvDatTable* table) const;
  bool MergeItemsCeilingS(const CQvDatTableItem* other, const CQvDatTable* table);
  void MergeItemsCeiling(const CQvDatTable* table);
  bool CompareItem2dConcrete(const CQvDatTableItem* other, const CQvDatTable* table) const;
  bool MergeItems2dConcrete(const CQvDatTableItem* other, const CQvDatTable* table);
  // Bubble tables: the count goes into the per-floor column titled like the item's floor, 0 into the others.
  void CalculateCountFloorSep(const CQvDatTable* table, const CQvDatTableColumn* floorColumn,
                              const CQvDatTableColumn* countColumn, const ColumnArray& perFloorColumns);
  // Takes the source item's fields and its cells, matched to this table's columns by title, and copies of its
  // sub-items filled the same way.
  bool Increment(const CQvDatTable* table, const CQvDatTable* sourceTable, const CQvDatTableItem* source);

  // Filters.
  bool ItemIsFitFilter(unsigned int columnID, const char* maskList, int mode, unsigned int secondColumnID) const;
  bool ItemIsFitFilterTypeEx(int key) const { return key <= 0 || key == m_kind; }
  bool ItemIsFitFilterBlockAttrib(const CQvDatTable* table) const;
  // Becomes a copy of the source keeping only the sub-items that pass the key (lintels: type 4; ceilings: type 9).
  void CopySubItemsFilter(const CQvDatTableItem& source, unsigned int columnID, const char* maskList, int mode,
                          QvItemsEvaluateType type, int key);
  bool IncrementFilter(const CQvDatTable* table, const CQvDatTable* sourceTable, const CQvDatTableItem* source,
                       QvItemsEvaluateType type, int key);

  int m_group = 1;             // merge rules compare and merge items within one group
  int m_kind = 0;              // kind code
  int m_mergeDirect = 0;       // two kind-387 items meet the generic comparison only when both hold 1
  int m_indexSequenceTab = 0;  // sequence index; sorts can order by it first
  bool m_merged = false;       // set on both items once two directly entered items were merged
  std::vector<std::unique_ptr<CQvDatTableCell>> m_cells;
  std::vector<std::unique_ptr<CQvDatTableItem>> m_subItems;

 private:
  void CopyContentFrom(const CQvDatTableItem& other);
};
