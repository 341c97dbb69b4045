// The building-services table the evaluation benchmarks work on: `items` rows over `distinct` different
// (name, size) pairs as plain records, and the same rows as an evaluation table with six columns of mixed cell types.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "evaluate/table.h"

namespace qor::bench {

using T = QvDatTableType;

enum : unsigned { kName = 1, kSize = 2, kCount = 3, kLength = 4, kMaterial = 5, kNote = 6 };

// One row as plain data: the baselines work on these.
struct Plain {
  std::string name;
  bool sizeIsReal = false;
  double sizeReal = 0.0;
  std::string sizeText;
  int count = 0;
  double length = 0.0;
  std::string material;
  std::string note;
};

// `items` rows over `distinct` different (name, size) pairs, shuffled; sizes are texts ("DN15") for most pairs and
// reals for every tenth, so that the sort compares mixed types.
inline std::vector<Plain> MakeRows(int items, int distinct) {
  std::vector<Plain> rows;
  rows.reserve(static_cast<size_t>(items));
  std::mt19937 random(42);
  std::uniform_int_distribution<int> pick(0, distinct - 1);
  for (int i = 0; i < items; ++i) {
    const int key = pick(random);
    Plain row;
    row.name = "Fitting " + std::to_string(key % 37);
    row.sizeIsReal = key % 10 == 0;
    if (row.sizeIsReal) {
      row.sizeReal = 15.0 + key;
    } else {
      row.sizeText = "DN" + std::to_string(15 + key);
    }
    row.count = 1 + i % 4;
    row.length = 0.5 * (i % 7);
    row.material = "steel";
    rows.push_back(std::move(row));
  }
  return rows;
}

inline void AddColumn(CQvDatTable& table, unsigned id, const char* title, T::QvColumnType type,
                      T::QvCellType cellType) {
  auto column = std::make_unique<CQvDatTableColumn>(id, 0);
  column->m_title = title;
  column->m_columnType = type;
  column->m_cellType = cellType;
  table.AddColumn(std::move(column));
}

inline std::unique_ptr<CQvDatTableCell> Cell(unsigned id) {
  return std::make_unique<CQvDatTableCell>(id, T::cellNone);
}

inline CQvDatTable MakeTable(const std::vector<Plain>& rows) {
  CQvDatTable table("pipes");
  AddColumn(table, kName, "Name", T::colDefault, T::cellText);
  AddColumn(table, kSize, "Size", T::colDefault, T::cellText);
  AddColumn(table, kCount, "Count", T::colCount, T::cellInt);
  AddColumn(table, kLength, "Length", T::colQuantityAdded, T::cellReal);
  AddColumn(table, kMaterial, "Material", T::colDefault, T::cellText);
  AddColumn(table, kNote, "Note", T::colDefault, T::cellText);
  table.m_sort.RemoveAll();
  table.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(kName, CQvDatSortItem::sortAscending));
  table.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(kSize, CQvDatSortItem::sortDescending));
  for (const Plain& row : rows) {
    auto item = std::make_unique<CQvDatTableItem>();
    auto name = Cell(kName);
    name->SetCellStr(row.name.c_str());
    auto size = Cell(kSize);
    if (row.sizeIsReal) {
      size->SetCellReal(row.sizeReal);
    } else {
      size->SetCellStr(row.sizeText.c_str());
    }
    auto count = Cell(kCount);
    count->SetCellInt(row.count);
    auto length = Cell(kLength);
    length->SetCellReal(row.length);
    auto material = Cell(kMaterial);
    material->SetCellStr(row.material.c_str());
    auto note = Cell(kNote);
    note->SetCellStr(row.note.c_str());
    item->AddCell(std::move(name));
    item->AddCell(std::move(size));
    item->AddCell(std::move(count));
    item->AddCell(std::move(length));
    item->AddCell(std::move(material));
    item->AddCell(std::move(note));
    table.AddItem(std::move(item));
  }
  return table;
}

}  // namespace qor::bench
