// Merging and sorting a building-services table: the merge of equal items, the item sort with two levels over mixed
// cell types, and both in the order of the pipeline. Each is measured beside a baseline over plain records with the
// same keys (see bench_ratio.h): a hash merge and a std::sort of structs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_ratio.h"
#include "evaluate/table.h"

namespace {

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
std::vector<Plain> MakeRows(int items, int distinct) {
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

void AddColumn(CQvDatTable& table, unsigned id, const char* title, T::QvColumnType type, T::QvCellType cellType) {
  auto column = std::make_unique<CQvDatTableColumn>(id, 0);
  column->m_title = title;
  column->m_columnType = type;
  column->m_cellType = cellType;
  table.AddColumn(std::move(column));
}

std::unique_ptr<CQvDatTableCell> Cell(unsigned id) { return std::make_unique<CQvDatTableCell>(id, T::cellNone); }

CQvDatTable MakeTable(const std::vector<Plain>& rows) {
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

// The baselines: a hash merge of plain records on the compared fields, and a std::sort by name, then size
// descending (reals before texts).
std::string PlainKey(const Plain& row) {
  return row.name + '\x1f' + (row.sizeIsReal ? std::to_string(row.sizeReal) : row.sizeText) + '\x1f' +
         row.material + '\x1f' + row.note;
}

std::vector<Plain> PlainMerge(const std::vector<Plain>& rows) {
  std::vector<Plain> merged;
  std::unordered_map<std::string, size_t> seen;
  for (const Plain& row : rows) {
    auto [it, added] = seen.emplace(PlainKey(row), merged.size());
    if (added) {
      merged.push_back(row);
    } else {
      merged[it->second].count += row.count;
      merged[it->second].length += row.length;
    }
  }
  return merged;
}

void PlainSort(std::vector<Plain>& rows) {
  std::sort(rows.begin(), rows.end(), [](const Plain& a, const Plain& b) {
    if (int c = a.name.compare(b.name)) return c < 0;
    if (a.sizeIsReal != b.sizeIsReal) return b.sizeIsReal;
    if (a.sizeIsReal) return b.sizeReal < a.sizeReal;
    return b.sizeText < a.sizeText;
  });
}

void BM_Merge(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const std::vector<Plain> rows = MakeRows(items, static_cast<int>(state.range(1)));
  const CQvDatTable source = MakeTable(rows);
  qor::bench::BesideBaseline timing(state);
  for (auto _ : state) {
    auto table = std::make_unique<CQvDatTable>(source);  // the copy and its deletion are not measured
    timing.Work([&] {
      table->MergeItems(false);
      benchmark::DoNotOptimize(table->GetItemCount());
    });
    timing.Baseline([&] { benchmark::DoNotOptimize(PlainMerge(rows).size()); });
  }
  state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_Merge)->Args({100000, 50})->Args({100000, 500})->Args({1000000, 5000})
    ->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
  // Every item distinct: the sort sees 100,000 different keys.
  constexpr int kItems = 100000;
  const std::vector<Plain> rows = MakeRows(kItems, kItems);
  const CQvDatTable source = MakeTable(rows);
  qor::bench::BesideBaseline timing(state);
  for (auto _ : state) {
    auto table = std::make_unique<CQvDatTable>(source);
    timing.Work([&] {
      table->SortTableItems(false);
      benchmark::DoNotOptimize(table->GetItem(0));
    });
    std::vector<Plain> plain = rows;
    timing.Baseline([&] {
      PlainSort(plain);
      benchmark::DoNotOptimize(plain.data());
    });
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Sort)->UseManualTime()->Unit(benchmark::kMillisecond);

// Merge and sort as the pipeline runs them, beside a std::sort of the plain records (not merged) with the same keys.
void BM_MergeThenSort(benchmark::State& state) {
  constexpr int kItems = 100000;
  const std::vector<Plain> rows = MakeRows(kItems, static_cast<int>(state.range(0)));
  const CQvDatTable source = MakeTable(rows);
  qor::bench::BesideBaseline timing(state);
  for (auto _ : state) {
    auto table = std::make_unique<CQvDatTable>(source);
    timing.Work([&] {
      table->MergeItems(false);
      table->SortTableItems(true);
      benchmark::DoNotOptimize(table->GetItem(0));
    });
    std::vector<Plain> plain = rows;
    timing.Baseline([&] {
      PlainSort(plain);
      benchmark::DoNotOptimize(plain.data());
    });
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_MergeThenSort)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
