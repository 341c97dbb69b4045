// Small builders for evaluation tables in tests: columns, cells and items in one line each, and guards that restore
// the library-wide settings a test changes.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "evaluate/items_evaluate.h"
#include "evaluate/table.h"

namespace qor::evaluate::test {

using T = QvDatTableType;

// A cell by column ID and value: a double gives a real cell, an int an integer cell, a text a text cell, and
// std::monostate a cell without a value.
struct CellSpec {
  unsigned int id;
  std::variant<std::monostate, double, int, const char*> value;
};

inline std::unique_ptr<CQvDatTableCell> MakeCell(const CellSpec& desc) {
  auto cell = std::make_unique<CQvDatTableCell>(desc.id, T::cellNone);
  if (const double* real = std::get_if<double>(&desc.value)) cell->SetCellReal(*real);
  if (const int* integer = std::get_if<int>(&desc.value)) cell->SetCellInt(*integer);
  if (const char* const* text = std::get_if<const char*>(&desc.value)) cell->SetCellStr(*text);
  return cell;
}

inline std::unique_ptr<CQvDatTableItem> MakeItem(std::initializer_list<CellSpec> cells, int kind = 0, int group = 1) {
  auto item = std::make_unique<CQvDatTableItem>();
  item->m_kind = kind;
  item->m_group = group;
  for (const CellSpec& desc : cells) item->AddCell(MakeCell(desc));
  return item;
}

inline CQvDatTableItem* AddItem(CQvDatTable& table, std::initializer_list<CellSpec> cells, int kind = 0,
                                int group = 1) {
  table.AddItem(MakeItem(cells, kind, group));
  return table.m_items.back().get();
}

inline CQvDatTableItem* AddSubItem(CQvDatTableItem& parent, std::initializer_list<CellSpec> cells, int kind = 0,
                                   int group = 1) {
  parent.AddSubItem(MakeItem(cells, kind, group));
  return parent.m_subItems.back().get();
}

struct ColumnSpec {
  unsigned int id;
  const char* title;
  int type = 0;
  int cellType = T::cellText;
  int typeEx = 0;
};

inline CQvDatTableColumn* AddColumn(CQvDatTable& table, const ColumnSpec& desc) {
  auto column = std::make_unique<CQvDatTableColumn>(desc.id, 0);
  column->m_title = std::string(desc.title);
  column->m_caption = column->m_title;
  column->m_columnType = static_cast<T::QvColumnType>(desc.type);
  column->m_cellType = static_cast<T::QvCellType>(desc.cellType);
  column->m_columnTypeEx = static_cast<T::QvColumnTypeEx>(desc.typeEx);
  CQvDatTableColumn* added = column.get();
  return table.AddColumn(std::move(column)) ? added : nullptr;
}

inline void AddColumns(CQvDatTable& table, std::initializer_list<ColumnSpec> specs) {
  for (const ColumnSpec& desc : specs) AddColumn(table, desc);
}

// The texts of one column over the table's items, in order ("" for a missing or non-text cell).
inline std::vector<std::string> Texts(const CQvDatTable& table, unsigned int id) {
  std::vector<std::string> texts;
  for (const auto& item : table.m_items) {
    const CQvDatTableCell* cell = item->GetCellFromID(id);
    texts.push_back(cell != nullptr ? cell->GetCellStr() : std::string());
  }
  return texts;
}

// Restores the library-wide settings at the end of a test.
class ScopedEvaluateSettings {
 public:
  ScopedEvaluateSettings()
      : dwgUnits_(CQvDatItemsEvaluate::m_dwgUnits), rounding_(CQvDatItemsEvaluate::m_QorVztRoundingT) {
    sizes_.Copy(CQvDatItemsEvaluate::m_tabQorVztFilterArray);
  }
  ~ScopedEvaluateSettings() {
    CQvDatItemsEvaluate::m_dwgUnits = dwgUnits_;
    CQvDatItemsEvaluate::m_QorVztRoundingT = rounding_;
    CQvDatItemsEvaluate::m_tabQorVztFilterArray.Copy(sizes_);
  }
  ScopedEvaluateSettings(const ScopedEvaluateSettings&) = delete;
  ScopedEvaluateSettings& operator=(const ScopedEvaluateSettings&) = delete;

 private:
  double dwgUnits_;
  double rounding_;
  CUIntArray sizes_;
};

}  // namespace qor::evaluate::test
